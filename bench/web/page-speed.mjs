// The browser page's speed in Debian's headless chromium with software WebGL, on a phone's
// 720x1280 canvas: the time to the first picture, and the frames per second in a level scene
// standing still and while a finger drags the truck along. Interleaves the pages it is given,
// round by round, and prints the median of each figure per page (and new / old for two).
//
//   node bench/web/page-speed.mjs PAGE_DIR [PAGE_DIR_2] [--rounds N] [--scene NAME] [--seconds S]
//
// Needs playwright-core as tests/web installs it (npm ci --prefix tests/web) and chromium on
// the PATH. Each page is served from a copy of its folder on 127.0.0.1; nothing is written into
// the repository. The page's debug hook (haulwrightDebug) is asked for with haulwrightTestHook.
import { createRequire } from 'node:module';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const checkout = path.resolve(here, '../..');
const { chromium } = createRequire(path.join(checkout, 'tests/web/package.json'))('playwright-core');

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  if (i < 0) return fallback;
  const value = args[i + 1];
  args.splice(i, 2);
  return value;
};
const rounds = Number(option('--rounds', '3'));
const scene = option('--scene', 'harbour');
const seconds = Number(option('--seconds', '4'));
const pages = args.map((p) => path.resolve(p));
if (pages.length < 1 || pages.length > 2 || !(rounds > 0) || !(seconds > 0)) {
  console.error('usage: node bench/web/page-speed.mjs PAGE_DIR [PAGE_DIR_2] [--rounds N] ' +
                '[--scene NAME] [--seconds S]');
  process.exit(2);
}
for (const p of pages)
  if (!fs.existsSync(path.join(p, 'index.html'))) {
    console.error(`page-speed: no index.html in ${p}`);
    process.exit(2);
  }

const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm':
                'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
                '.webmanifest': 'application/manifest+json' };
function serve(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.resolve(root, '.' + (name.endsWith('/') ? name + 'index.html' : name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile())
      return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                         'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}
function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    if (fs.existsSync(candidate)) return candidate;
  }
  return null;
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One visit in a fresh context (nothing cached, no service worker): its figures.
async function visit(browser, url) {
  const context = await browser.newContext({ viewport: { width: 360, height: 640 },
                                             deviceScaleFactor: 2, hasTouch: true,
                                             isMobile: true, serviceWorkers: 'block' });
  await context.addInitScript(() => { globalThis.haulwrightTestHook = true; });
  const page = await context.newPage();
  await page.goto(`${url}?scene=${encodeURIComponent(scene)}`);
  // the first picture: the moment the page's first frame was drawn, from the navigation's start
  const first = await page.waitForFunction(() => {
    const d = globalThis.haulwrightDebug;
    return d && d.ready() ? performance.now() : 0;
  }, null, { timeout: 60000, polling: 'raf' });
  const firstPicture = await first.jsonValue();
  const frames = async () => (await page.evaluate(() => haulwrightDebug.input())).frames;
  const rate = async () => {
    const a = await frames();
    const t0 = Date.now();
    await sleep(seconds * 1000);
    return ((await frames()) - a) / ((Date.now() - t0) / 1000);
  };
  await sleep(1000);  // past the first frames' shader compiles
  const idle = await rate();
  // a finger down in the lower half, dragged up a little and held: the truck drives ahead
  const cdp = await context.newCDPSession(page);
  const touch = (type, points) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  await touch('touchStart', [{ x: 180, y: 480 }]);
  for (let i = 1; i <= 6; ++i) await touch('touchMove', [{ x: 180, y: 480 - 10 * i }]);
  await sleep(500);
  const driving = await rate();
  const moved = await page.evaluate(() => haulwrightDebug.input());
  await touch('touchEnd', []);
  await context.close();
  return { first_picture_ms: firstPicture, idle_fps: idle, driving_fps: driving,
           finger_down_while_driving: moved.down ? 1 : 0 };
}

const median = (v) => {
  const s = [...v].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};

const copies = pages.map((p, i) => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), `hw-page-${i}-`));
  fs.cpSync(p, dir, { recursive: true });
  return dir;
});
const servers = await Promise.all(copies.map(serve));
const urls = servers.map((s) => `http://127.0.0.1:${s.address().port}/`);
const executablePath = findOnPath('chromium');
if (!executablePath) {
  console.error('page-speed: no chromium on the PATH');
  process.exit(2);
}
const browser = await chromium.launch({
  executablePath, headless: true,
  args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
         '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
const results = pages.map(() => []);
try {
  for (let r = 0; r < rounds; ++r) {
    const order = r % 2 ? [...pages.keys()].reverse() : [...pages.keys()];
    for (const i of order) {
      const figures = await visit(browser, urls[i]);
      results[i].push(figures);
      console.error(`round ${r + 1} page ${i + 1}: ${JSON.stringify(figures)}`);
    }
  }
} finally {
  await browser.close();
  for (const s of servers) s.close();
  for (const d of copies) fs.rmSync(d, { recursive: true, force: true });
}
console.log(`scene ${scene}, ${seconds} s a figure, medians of ${rounds} rounds; ` +
            pages.map((p, i) => `page ${i + 1}: ${p}`).join(', '));
const names = Object.keys(results[0][0]);
const head = pages.length === 2 ? `${'old'.padStart(10)} ${'new'.padStart(10)}  new/old` : 'median';
console.log(`${'figure'.padEnd(28)} ${head}`);
for (const name of names) {
  const m = results.map((rs) => median(rs.map((f) => f[name])));
  const cells = m.map((v) => v.toFixed(1).padStart(10)).join(' ');
  const ratio = m.length === 2 && m[0] ? `  ${(m[1] / m[0]).toFixed(2)}` : '';
  console.log(`${name.padEnd(28)} ${cells}${ratio}`);
}
