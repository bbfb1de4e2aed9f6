// The browser's reference screenshots (scripts/screenshots.sh): the page in build/web, served on
// 127.0.0.1, in Debian's chromium (headless, software WebGL) as a 390 x 844 phone, each moment
// brought about through the page's own touch input on a store set through the page's debug
// hook. Real time drives the page, so a drag is held for seconds, not frames. The full truck,
// the unloading and the victory are the window's only: they take a minute of scripted play.
//
//   node tests/web/screenshots.mjs OUT_DIR [PAGE_DIR]     (default page: build/web)
import { chromium } from 'playwright-core';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const checkout = path.resolve(here, '../..');
const outDir = path.resolve(process.argv[2] || path.join(checkout, 'docs/screens/browser'));
const pageDir = path.resolve(process.argv[3] || path.join(checkout, 'build/web'));
const phone = { width: 390, height: 844, ratio: 2 };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

if (!fs.existsSync(path.join(pageDir, 'index.html'))) {
  console.error(`screenshots: no page in ${pageDir}; build it with cmake --preset web && ` +
                'cmake --build --preset web');
  process.exit(1);
}
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript',
                '.wasm': 'application/wasm', '.png': 'image/png', '.svg': 'image/svg+xml',
                '.webmanifest': 'application/manifest+json' };
const server = http.createServer((req, res) => {
  const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const file = path.resolve(pageDir, '.' + (name.endsWith('/') ? name + 'index.html' : name));
  if (!file.startsWith(pageDir + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const url = `http://127.0.0.1:${server.address().port}/`;

const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium', headless: true,
  args: ['--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});

// A point of the 720 x 1280 reference screen (y up, as the scenario scripts give it) in the
// page's CSS pixels: the reference fits the phone's width, from its bottom edge.
const k = phone.width / 720;
const css = (x, y) => ({ x: x * k, y: phone.height - y * k });

// One moment: a fresh phone with `prefs` in its store, the page at `query`, then `act`.
async function moment(name, prefs, query, act) {
  const context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.ratio,
    hasTouch: true, isMobile: true,
  });
  await context.addInitScript(() => { globalThis.haulwrightTestHook = true; });
  const page = await context.newPage();
  const ready = () => page.waitForFunction(
      () => globalThis.haulwrightDebug && haulwrightDebug.ready(), null, { timeout: 60000 });
  await page.goto(url + query);
  await ready();
  if (Object.keys(prefs).length) {
    for (const [key, value] of Object.entries(prefs))
      await page.evaluate(([k2, v]) => haulwrightDebug.setPref(k2, v), [key, value]);
    await page.goto(url + query);
    await ready();
  }
  await sleep(500);
  const cdp = await context.newCDPSession(page);
  const touch = (type, p) => cdp.send('Input.dispatchTouchEvent',
                                      { type, touchPoints: p ? [{ ...p, id: 1 }] : [] });
  const tap = async (p) => {
    await touch('touchStart', p);
    await sleep(60);
    await touch('touchEnd');
    await sleep(60);
  };
  // a finger down at `from`, moved to `to`, held `ms`
  const drag = async (from, to, ms) => {
    await touch('touchStart', from);
    for (let i = 1; i <= 5; ++i) {
      await touch('touchMove', { x: from.x + (to.x - from.x) * i / 5,
                                 y: from.y + (to.y - from.y) * i / 5 });
      await sleep(30);
    }
    await sleep(ms);
  };
  await act({ page, tap, drag, touch });
  fs.writeFileSync(path.join(outDir, name + '.png'), await page.screenshot());
  const state = await page.evaluate(() => haulwrightDebug.state());
  console.log(`browser/${name}.png (${state.scene})`);
  await context.close();
}

fs.mkdirSync(outDir, { recursive: true });
const start = async ({ tap }) => {
  await tap(css(360, 640));
  await sleep(250);
};
try {
  // the first view, as the start screen's tap takes it away (before the view closes in on
  // the truck)
  const levels = ['clearing', 'quarry', 'sawmill', 'kiln', 'workshop', 'harbour'];
  for (let n = 1; n <= levels.length; ++n)
    await moment(`level${n}-${levels[n - 1]}`, { RLN: n }, '', async ({ tap }) => {
      await tap(css(360, 640));
    });
  // into the grove, as tests/scenarios/cut_screenshot.jsonl steers, held through a cut
  await moment('first-cut', {}, '', async (m) => {
    await start(m);
    await m.drag(css(360, 400), css(320, 460), 4500);
  });
  await moment('shop', { PlayerMoney: 450 }, '', async ({ tap }) => {
    await tap(css(617, 375));
    await sleep(600);
  });
  // the station revealed and paid for: the truck driven into it opens the panel
  await moment('upgrade-panel', { RLN: 5, UpgradeBuilding_Active: 1, L5_UpgradeBuilding_Wood: 0 },
               '', async (m) => {
    await start(m);
    await m.drag(css(360, 220), css(411, 189), 1500);
    await m.touch('touchEnd');
    await sleep(600);
  });
} finally {
  await browser.close();
  server.close();
}
