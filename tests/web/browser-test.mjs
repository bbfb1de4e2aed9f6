// The browser test of the page in build/web: serves a copy of it on 127.0.0.1 itself, opens it
// in Debian's chromium (headless, software WebGL) through playwright-core with a phone's portrait
// touch viewport, and checks what a player on a phone relies on: the game, its input (touch, the
// keyboard, a gamepad), the web app (manifest, icons, safe areas, offline play, updates) and a
// recorded session, which the desktop executable replays when there is one (HW_EXE, else
// build/release/src/haulwright). It reports the frame rates and the download sizes it
// measured; it asserts none of them.
//
//   node tests/web/browser-test.mjs [PAGE_DIR]     (default: build/web of this checkout)
//
// The debug hook it reads (haulwrightDebug) is installed by the page only when the test sets
// haulwrightTestHook before the page runs. Pictures and the served copy go to build/web-test/,
// never into the repository.
import { chromium } from 'playwright-core';
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const checkout = path.resolve(here, '../..');
const pageDir = path.resolve(process.argv[2] || path.join(checkout, 'build/web'));
const shotDir = path.join(checkout, 'build/web-test');
const phone = { width: 360, height: 640, ratio: 2 };  // CSS pixels; the canvas is 720x1280

// --- reporting -------------------------------------------------------------------------------
let failures = 0;
function check(ok, what, detail = '') {
  console.log(`${ok ? 'ok' : 'not ok'} - ${what}${detail ? ` (${detail})` : ''}`);
  if (!ok) failures++;
  return ok;
}
function note(text) {
  console.log(`# ${text}`);
}
function fatal(text) {
  console.error(`browser test: ${text}`);
  process.exit(1);
}

// --- the page's server: files of pageDir only, GET and HEAD only -----------------------------
const types = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm':
                'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
                '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json' };
function serve(root, port = 0) {
  const server = http.createServer((req, res) => {
    let file = null;
    try {
      const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
      const resolved = path.resolve(root, '.' + (name.endsWith('/') ? name + 'index.html' : name));
      if (resolved.startsWith(root + path.sep) && fs.statSync(resolved).isFile()) file = resolved;
    } catch { /* a bad address or a missing file: 404 */ }
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405).end();
    } else if (!file) {
      res.writeHead(404).end();
    } else {
      res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
                           'Cache-Control': 'no-store' });
      if (req.method === 'HEAD') res.end(); else fs.createReadStream(file).pipe(res);
    }
  });
  return new Promise((resolve) => server.listen(port, '127.0.0.1', () => resolve(server)));
}
// The network gone for real: the server closed, its open connections too.
function unserve(server) {
  return new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  });
}

function findOnPath(name) {
  for (const dir of (process.env.PATH || '').split(path.delimiter)) {
    const candidate = path.join(dir, name);
    try {
      fs.accessSync(candidate, fs.constants.X_OK);
      return candidate;
    } catch { /* not here */ }
  }
  return null;
}

// --- the page, as the test drives it ---------------------------------------------------------
// Console lines of one page, and a wait for the game's first frames.
function watch(page) {
  const seen = { errors: [], warnings: [] };
  page.on('console', (m) => {
    if (m.type() === 'error') seen.errors.push(m.text());
    else if (m.type() === 'warning') seen.warnings.push(m.text());
  });
  page.on('pageerror', (e) => seen.errors.push(`uncaught: ${e.message}`));
  return seen;
}
async function open(page, url) {
  await page.goto(url);
  await page.waitForFunction(() => globalThis.haulwrightDebug && haulwrightDebug.ready(), null,
                             { timeout: 60000 });
}
const input = (page) => page.evaluate(() => haulwrightDebug.input());
const state = (page) => page.evaluate(() => haulwrightDebug.state());
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Frames per second, and the main thread's milliseconds per frame (the rest of a frame is the
// browser's: compositing and the software rasteriser).
async function speed(page, seconds) {
  await sleep(1000);  // past the first frames' shader compiles and glyph uploads
  const a = await input(page);
  await page.evaluate(() => haulwrightDebug.frameMs());
  await sleep(seconds * 1000);
  const b = await input(page);
  const ms = await page.evaluate(() => haulwrightDebug.frameMs());
  return `${((b.frames - a.frames) / seconds).toFixed(1)} fps (${ms.toFixed(1)} ms of main thread a frame)`;
}

// Colour statistics of a PNG, worked out by a blank page of the same browser.
async function pictureStats(browser, png) {
  const page = await browser.newPage();
  const stats = await page.evaluate(async (base64) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + base64;
    await image.decode();
    const c = document.createElement('canvas');
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let white = 0, dark = 0;
    const band = Math.floor(c.height * 0.1);  // the top strip, where the HUD sits
    for (let i = 0; i < px.length; i += 4) {
      colours.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      if (i / 4 < band * c.width) {
        const lum = 0.3 * px[i] + 0.59 * px[i + 1] + 0.11 * px[i + 2];
        if (lum > 235) white++;
        if (lum < 130) dark++;  // the grass is far lighter, the badges darker
      }
    }
    return { width: c.width, height: c.height, colours: colours.size, white, dark };
  }, png.toString('base64'));
  await page.close();
  return stats;
}

// Touches through the browser's own input pipeline (real touchstart/move/end/cancel events).
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
  }
  send(type, points) {
    return this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }
}

function near(a, b, tolerance = 2.5) {
  return Math.abs(a[0] - b[0]) <= tolerance && Math.abs(a[1] - b[1]) <= tolerance;
}
// CSS pixels from the top-left to the engine's framebuffer pixels from the bottom-left.
const toEngine = (x, y) => [x * phone.ratio, (phone.height - y) * phone.ratio];

// The objects that drive the truck (a component named ...Movement), by path.
function movers(dump) {
  const found = new Map();
  for (const o of dump.objects)
    if (Object.keys(o.components).some((c) => /Movement$/.test(c))) found.set(o.path, o.position);
  return found;
}

// --- the checks ------------------------------------------------------------------------------
async function main() {
  for (const f of ['index.html', 'index.js', 'index.wasm', 'index.data'])
    if (!fs.existsSync(path.join(pageDir, f)))
      fatal(`${path.join(pageDir, f)} is missing: build the page first (cmake --preset web && ` +
            'cmake --build --preset web)');
  const executablePath = findOnPath('chromium');
  if (!executablePath) fatal('no chromium on PATH (Debian package chromium)');
  fs.mkdirSync(shotDir, { recursive: true });

  // a copy, so that the test can serve a new version of it
  const served = path.join(shotDir, 'page');
  fs.rmSync(served, { recursive: true, force: true });
  fs.cpSync(pageDir, served, { recursive: true });
  let server = await serve(served);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath, headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  note(`${executablePath} ${browser.version()}, page ${url}`);
  const phoneContext = async (hook = true) => {
    const c = await browser.newContext({
      viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.ratio,
      hasTouch: true, isMobile: true, acceptDownloads: true,
    });
    // the page installs its debug hook only for this test (frontend/web/shell.html), and a
    // gamepad of the standard layout stands in for one plugged in
    if (hook) await c.addInitScript(() => { globalThis.haulwrightTestHook = true; });
    await c.addInitScript(() => {
      globalThis.testPad = { id: 'test pad', index: 0, connected: true, mapping: 'standard',
                             timestamp: 0, axes: [0, 0, 0, 0],
                             buttons: Array.from({ length: 17 }, () => ({ pressed: false,
                                                                         value: 0 })) };
      Object.defineProperty(Navigator.prototype, 'getGamepads',
                            { value: () => [globalThis.testPad], configurable: true });
    });
    return c;
  };
  const context = await phoneContext();
  const page = await context.newPage();
  const seen = watch(page);
  const fingers = new Fingers(await context.newCDPSession(page));
  try {
    // starts, and the first frames are a real picture with the HUD
    await open(page, url);
    const shot = await page.screenshot();
    fs.writeFileSync(path.join(shotDir, 'first-frame.png'), shot);
    const pic = await pictureStats(browser, shot);
    check(pic.width === 720 && pic.height === 1280, 'the picture is the phone\'s 720x1280 pixels',
          `${pic.width}x${pic.height}`);
    check(pic.colours > 2000, 'the first frame is a real picture', `${pic.colours} colours`);
    check(pic.white > 200 && pic.dark > 5000, 'the HUD is drawn over the top of the picture',
          `${pic.white} white and ${pic.dark} dark pixels in the top tenth`);
    const first = await state(page);
    const levelSpeed = await speed(page, 3);
    check(seen.errors.length === 0, 'the page starts without console errors',
          seen.errors.join(' | '));

    // the canvas fills the screen at the device pixel ratio, and follows rotation
    const layout = () => page.evaluate(() => {
      const c = document.getElementById('canvas');
      return { canvas: [c.width, c.height], scroll: [scrollX, scrollY],
               scale: visualViewport ? visualViewport.scale : 1 };
    });
    let l = await layout(), i0 = await input(page);
    check(l.canvas[0] === 720 && l.canvas[1] === 1280 && i0.screen[0] === 720 &&
          i0.screen[1] === 1280, 'the canvas fills the portrait screen at its pixel ratio',
          `canvas ${l.canvas}, engine screen ${i0.screen}`);
    await page.setViewportSize({ width: phone.height, height: phone.width });
    await sleep(300);
    l = await layout();
    const turned = await input(page);
    check(l.canvas[0] === 1280 && l.canvas[1] === 720 && turned.screen[0] === 1280,
          'a rotation resizes the canvas and the engine\'s screen', `canvas ${l.canvas}`);
    await page.setViewportSize({ width: phone.width, height: phone.height });
    await sleep(300);

    // a tap reaches the engine at the tapped point, and starts the game
    const startLine = (dump) => dump.objects.find((o) => o.components.UiText &&
        /tap to start/i.test(String(o.components.UiText.text)));
    const waiting = startLine(await state(page));
    // (headless chromium lets sound start on its own; a phone waits for a gesture, as here)
    const silent = await page.evaluate(async () => {
      if (!globalThis.Module || !Module.hwAudio) return 'no Web Audio';
      await Module.hwAudio.ctx.suspend();
      return Module.hwAudio.ctx.state;
    });
    i0 = await input(page);
    await page.touchscreen.tap(180, 400);
    await sleep(300);
    const tapped = await input(page);
    check(tapped.presses === i0.presses + 1 && tapped.releases === i0.releases + 1 &&
          near(tapped.lastPress, toEngine(180, 400)),
          'a tap is one press and one release where the finger was',
          `press at ${tapped.lastPress}, expected ${toEngine(180, 400)}`);
    if (waiting) {
      const started = startLine(await state(page));
      check(waiting.activeInHierarchy && started && !started.activeInHierarchy,
            'the tap takes the start screen away', waiting.path);
    } else {
      note('this build shows no "Tap to start" line: the tap was checked at the engine\'s input');
    }

    // sound: every clip handed to Web Audio, running once the player has touched the page
    const sound = await page.evaluate(() => globalThis.Module && Module.hwAudio &&
        { clips: Module.hwAudio.buffers.length, state: Module.hwAudio.ctx.state });
    check(sound && sound.clips > 0 && silent === 'suspended' && sound.state === 'running',
          'the synthesised sounds are in Web Audio, which starts with the first touch',
          `before the tap ${silent}, after ${JSON.stringify(sound)}`);

    // a drag: the first finger drives, a second is ignored, lifting releases
    const before = await state(page);
    await fingers.send('touchStart', [{ x: 180, y: 520, id: 1 }]);
    for (let k = 1; k <= 15; ++k) {
      await fingers.send('touchMove', [{ x: 180, y: 520 - 10 * k, id: 1 }]);
      await sleep(20);
    }
    await sleep(600);  // hold the drag
    const dragging = await input(page);
    check(dragging.down && near(dragging.position, toEngine(180, 370)),
          'a drag moves the engine\'s pointer with the finger',
          `down ${dragging.down} at ${dragging.position}, expected ${toEngine(180, 370)}`);
    await fingers.send('touchMove', [{ x: 180, y: 370, id: 1 }, { x: 300, y: 100, id: 2 }]);
    await fingers.send('touchMove', [{ x: 180, y: 370, id: 1 }, { x: 310, y: 120, id: 2 }]);
    await sleep(200);
    const twoFingers = await input(page);
    check(twoFingers.down && near(twoFingers.position, toEngine(180, 370)) &&
          twoFingers.presses === dragging.presses,
          'a second finger is ignored while the first drives', `at ${twoFingers.position}`);
    const after = await state(page);
    await fingers.send('touchEnd', [{ x: 180, y: 370, id: 1 }]);  // the first finger lifts
    await fingers.send('touchMove', [{ x: 250, y: 200, id: 2 }]);
    await sleep(200);
    const lifted = await input(page);
    await fingers.send('touchEnd', []);  // and the second
    await sleep(200);
    const allUp = await input(page);
    check(!lifted.down && lifted.releases === dragging.releases + 1 &&
          allUp.releases === lifted.releases && near(allUp.position, toEngine(180, 370)),
          'lifting the first finger releases the pointer; the second one moves and lifts unseen',
          `releases ${dragging.releases}, ${lifted.releases}, ${allUp.releases}`);
    const [from, to] = [movers(before), movers(after)];
    if (from.size) {
      const moved = [...from].filter(([p, a]) => to.has(p) &&
          Math.hypot(to.get(p)[0] - a[0], to.get(p)[2] - a[2]) > 0.5);
      check(moved.length > 0, 'the drag drives the truck',
            [...from].map(([p, a]) => `${p} ${a} -> ${to.get(p)}`).join('; '));
    } else {
      note('the truck has no movement component in this build: the drag was checked as far as ' +
           'the engine\'s input state');
    }

    // a cancelled touch is a release
    const c0 = await input(page);
    await fingers.send('touchStart', [{ x: 100, y: 300, id: 3 }]);
    await sleep(150);
    await fingers.send('touchCancel', []);
    await sleep(150);
    const cancelled = await input(page);
    check(cancelled.presses === c0.presses + 1 && cancelled.releases === c0.releases + 1 &&
          !cancelled.down, 'a cancelled touch is a release');

    // a pinch and a pull from the top: no zoom, no scroll, no reload
    await page.evaluate(() => { globalThis.sameDocument = true; });
    await fingers.send('touchStart', [{ x: 170, y: 320, id: 4 }, { x: 190, y: 340, id: 5 }]);
    for (let k = 1; k <= 10; ++k) {
      await fingers.send('touchMove', [{ x: 170 - 12 * k, y: 320 - 15 * k, id: 4 },
                                       { x: 190 + 12 * k, y: 340 + 15 * k, id: 5 }]);
      await sleep(15);
    }
    await fingers.send('touchEnd', []);
    await fingers.send('touchStart', [{ x: 180, y: 5, id: 6 }]);
    for (let k = 1; k <= 10; ++k) {
      await fingers.send('touchMove', [{ x: 180, y: 5 + 40 * k, id: 6 }]);
      await sleep(15);
    }
    await fingers.send('touchEnd', []);
    await sleep(300);
    l = await layout();
    const kept = await page.evaluate(() => globalThis.sameDocument === true);
    check(l.scroll[0] === 0 && l.scroll[1] === 0 && l.scale === 1 && kept,
          'touches neither scroll, zoom nor reload the page',
          `scroll ${l.scroll}, scale ${l.scale}, same document ${kept}`);

    // hidden, the game waits; shown, it goes on
    const setHidden = (hidden) => page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', { value: h, configurable: true });
      Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible',
                                                           configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await setHidden(true);
    const h0 = await input(page);
    await sleep(500);
    const h1 = await input(page);
    await setHidden(false);
    await sleep(500);
    const h2 = await input(page);
    check(h1.frames === h0.frames && h1.time === h0.time && h2.frames > h1.frames &&
          h2.time - h1.time < 0.7, 'the game pauses while the page is hidden and resumes when shown',
          `frames ${h0.frames}, ${h1.frames}, ${h2.frames}`);

    // a phone may take the GPU away: the game waits and draws again when it comes back
    const k0 = await input(page);
    await page.evaluate(() => {
      const gl = document.getElementById('canvas').getContext('webgl2');
      globalThis.contextLoser = gl.getExtension('WEBGL_lose_context');
      contextLoser.loseContext();
    });
    await sleep(300);
    const k1 = await input(page);
    await page.evaluate(() => contextLoser.restoreContext());
    await sleep(800);
    const k2 = await input(page);
    const back = await pictureStats(browser, await page.screenshot());
    check(k1.frames - k0.frames <= 2 && k2.frames > k1.frames + 10 && back.colours > 2000,
          'a lost WebGL context comes back and the game draws again',
          `frames ${k0.frames}, ${k1.frames}, ${k2.frames}; ${back.colours} colours`);

    // progress survives a reload: a level number set in the store picks the next level's scene
    const levels = first.objects.map((o) => o.components.LevelManager).find((m) => m);
    check(await page.evaluate(() => haulwrightDebug.setPref('RLN', 2)),
          'the game\'s store takes a value');
    await open(page, url);
    const reloaded = await state(page);
    const expected = levels ? levels.allScenes[1 % levels.allScenes.length] : '(no level list)';
    check(reloaded.store.RLN === 2 && reloaded.scene === expected,
          'a value set in the game survives a reload and the game acts on it',
          `RLN ${reloaded.store.RLN}, scene ${reloaded.scene}, expected ${expected}`);

    // a damaged stored item: one clear log line, the item kept aside, the rest of the store kept
    await page.evaluate(() => localStorage.setItem('haulwright.pref:PlayerMoney', 'i:12x'));
    const warningsBefore = seen.warnings.length;
    await open(page, url);
    const repaired = await state(page);
    const lines = seen.warnings.slice(warningsBefore).filter((w) => /damaged/.test(w));
    const aside = await page.evaluate(() => localStorage.getItem('haulwright.damaged:PlayerMoney'));
    check(lines.length === 1 && lines[0].includes('"haulwright.pref:PlayerMoney"') &&
          lines[0].includes('not an integer'), 'a damaged item gets one clear log line',
          lines.join(' | ') || 'no line');
    check(aside === 'i:12x' && repaired.store.RLN === 2 && !('PlayerMoney' in repaired.store),
          'the damaged item is kept aside and the rest of the store is kept',
          `aside ${aside}, store ${JSON.stringify(repaired.store)}`);
    check(seen.errors.length === 0, 'no console errors in the whole run', seen.errors.join(' | '));
    if (seen.warnings.length)
      note(`console warnings (${seen.warnings.length}): ${seen.warnings.slice(0, 5).join(' | ')}`);

    // the address names content scenes only, never a file
    const warned = seen.warnings.length;
    await open(page, url + '?scene=' + encodeURIComponent('../scenes/showcase'));
    const refused = await state(page);
    check(refused.scene === expected && seen.warnings.slice(warned).some((w) =>
          w.includes('no scene named "../scenes/showcase"')),
          'a scene name in the address that is not a content scene is refused with a log line',
          `scene ${refused.scene}`);

    // speed: the showcase, for the record
    await open(page, url + '?scene=showcase');
    const showcase = await state(page);
    fs.writeFileSync(path.join(shotDir, 'showcase.png'), await page.screenshot());
    const showcaseSpeed = await speed(page, 3);
    check(showcase.scene === 'showcase', 'the address can pick a content scene', showcase.scene);
    note(`speed at 720x1280, software WebGL: level "${first.scene}" ${levelSpeed}; ` +
         `showcase ${showcaseSpeed}`);

    // --- the web app ------------------------------------------------------------------------
    const app = await page.evaluate(async () => {
      const link = document.querySelector('link[rel=manifest]');
      const manifest = await (await fetch(link.href)).json();
      const icons = [];
      for (const icon of manifest.icons) {
        const r = await fetch(new URL(icon.src, link.href));
        let size = icon.sizes;
        if (r.ok && icon.type === 'image/png') {
          const picture = await createImageBitmap(await r.blob());
          size = `${picture.width}x${picture.height}`;
        }
        icons.push({ src: icon.src, declared: icon.sizes, size, purpose: icon.purpose, ok: r.ok });
      }
      return { manifest, icons, viewport: document.querySelector('meta[name=viewport]').content };
    });
    const m = app.manifest;
    check(m.name === 'Haulwright' && m.display === 'standalone' && m.orientation === 'portrait' &&
          m.start_url && m.background_color && m.theme_color,
          'the manifest makes a standalone portrait app', JSON.stringify({ name: m.name,
            display: m.display, orientation: m.orientation, start: m.start_url }));
    check(app.icons.every((i) => i.ok && i.size === i.declared) &&
          app.icons.some((i) => i.declared === '512x512' && i.purpose === 'any') &&
          app.icons.some((i) => i.declared === '192x192') &&
          app.icons.some((i) => i.purpose === 'maskable'),
          'its icons are served at the sizes it gives, a maskable one among them',
          app.icons.map((i) => `${i.src} ${i.size} ${i.purpose}`).join(', '));

    // safe areas: a notch and a home bar keep the game inside; touches land where they are
    const cdp = await context.newCDPSession(page);
    let insets = null;
    try {
      await cdp.send('Emulation.setSafeAreaInsetsOverride',
                     { insets: { top: 30, topMax: 30, bottom: 20, bottomMax: 20 } });
      insets = { top: 30, bottom: 20 };
    } catch (e) {
      note(`this chromium cannot pretend safe areas (${e.message.split('\n')[0]})`);
    }
    if (insets) {
      await sleep(400);
      const rect = await page.evaluate(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return [r.left, r.top, r.width, r.height];
      });
      fs.writeFileSync(path.join(shotDir, 'safe-areas.png'), await page.screenshot());
      const inner = await input(page);
      const s0 = inner.presses;
      await page.touchscreen.tap(100, 200);
      await sleep(300);
      const tappedInside = await input(page);
      const expected = [100 * phone.ratio, (rect[3] - (200 - rect[1])) * phone.ratio];
      check(app.viewport.includes('viewport-fit=cover') && rect[1] === insets.top &&
            rect[3] === phone.height - insets.top - insets.bottom &&
            inner.screen[1] === rect[3] * phone.ratio && tappedInside.presses === s0 + 1 &&
            near(tappedInside.lastPress, expected),
            'the game keeps inside the screen\'s safe areas and a touch lands where it is',
            `canvas ${rect}, engine screen ${inner.screen}, press ${tappedInside.lastPress} ` +
            `(expected ${expected})`);
      await cdp.send('Emulation.setSafeAreaInsetsOverride', { insets: {} });
      await sleep(400);
    }

    // the player's page has no debug hook
    const plainContext = await phoneContext(false);
    const plain = await plainContext.newPage();
    await plain.goto(url);
    await plain.waitForFunction(() => document.getElementById('status').style.display === 'none',
                                null, { timeout: 60000 });
    const hook = await plain.evaluate(() => typeof globalThis.haulwrightDebug);
    check(hook === 'undefined', 'the page a player gets has no debug hook', hook);
    await plainContext.close();

    // offline: the service worker keeps the page; it loads and plays without a network
    await open(page, url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null,
                               { timeout: 30000 });
    const startScreen = () => state(page).then((d) => startLine(d));
    const port = server.address().port;
    await context.setOffline(true);
    await unserve(server);
    await open(page, url);
    const offlineStart = await startScreen();
    await page.touchscreen.tap(180, 400);
    await sleep(400);
    const offlinePlay = await startScreen();
    const o1 = await input(page);
    await sleep(500);
    const o2 = await input(page);
    check(offlineStart && offlineStart.activeInHierarchy && offlinePlay &&
          !offlinePlay.activeInHierarchy && o2.frames > o1.frames,
          'offline, with no server, a reload opens the game from its service worker and it plays',
          `frames ${o1.frames} -> ${o2.frames}`);

    // a new version served: fetched in the background, played from the next start, offline too
    server = await serve(served, port);
    await context.setOffline(false);
    const cachesNow = () => page.evaluate(() => caches.keys());
    const before2 = await cachesNow();
    const swFile = path.join(served, 'sw.js');
    fs.writeFileSync(swFile, fs.readFileSync(swFile, 'utf8')
        .replace(/const VERSION = '[^']*'/, "const VERSION = 'test-update'"));
    const indexFile = path.join(served, 'index.html');
    fs.writeFileSync(indexFile, fs.readFileSync(indexFile, 'utf8')
        .replace('<title>', '<meta name="hw-build" content="test-update">\n<title>'));
    await open(page, url);
    let after2 = await cachesNow();
    for (let waited = 0; waited < 30000 && !(after2.length === 1 &&
         after2[0] === 'haulwright-test-update'); waited += 250) {
      await sleep(250);
      after2 = await cachesNow();
    }
    const told = await page.evaluate(() => document.getElementById('note').textContent);
    const stillOld = await page.evaluate(() => !document.querySelector('meta[name=hw-build]'));
    await open(page, url);
    const updated = await page.evaluate(() => !!document.querySelector('meta[name=hw-build]'));
    await context.setOffline(true);
    await unserve(server);
    await open(page, url);
    const updatedOffline = await page.evaluate(() => !!document.querySelector('meta[name=hw-build]'));
    server = await serve(served, port);
    await context.setOffline(false);
    check(stillOld && after2.length === 1 && after2[0] === 'haulwright-test-update' &&
          /new version/.test(told) && updated && updatedOffline,
          'a new version is fetched while the old one plays, and the next start (offline too) is the new one',
          `caches ${before2} -> ${after2}; note "${told}"; new page ${updated}, offline ${updatedOffline}`);

    // keys and gamepads: a finger on the screen to the game, the pad under it
    await open(page, url);
    const padButton = (b, pressed) => page.evaluate(([b, pressed]) => {
      testPad.buttons[b] = { pressed, value: pressed ? 1 : 0 };
      testPad.timestamp++;
    }, [b, pressed]);
    const padStick = (x, y) => page.evaluate(([x, y]) => {
      testPad.axes = [x, y, 0, 0];
      testPad.timestamp++;
    }, [x, y]);
    const g0 = await startScreen();
    await padButton(0, true);
    await sleep(150);
    await padButton(0, false);
    await sleep(300);
    const g1 = await startScreen();
    check(g0 && g0.activeInHierarchy && g1 && !g1.activeInHierarchy,
          'a gamepad\'s south button taps the start screen away');
    const drive = async (hold, release) => {
      const a = movers(await state(page));
      await hold();
      await sleep(1000);
      const during = await input(page);
      await release();
      await sleep(300);
      const b = movers(await state(page));
      const up = await input(page);
      const [p, from] = [...a][0];
      const to = b.get(p);
      return { dx: to[0] - from[0], dz: to[2] - from[2], during, up };
    };
    const keys = await drive(() => page.keyboard.down('ArrowUp'), () => page.keyboard.up('ArrowUp'));
    check(keys.dz > 2 && Math.abs(keys.dx) < 1 && keys.during.down && !keys.up.down,
          'the arrow keys drive the truck through the pointer, and letting go lifts it',
          `moved ${keys.dx.toFixed(2)}, ${keys.dz.toFixed(2)}`);
    const stick = await drive(() => padStick(1, 0), () => padStick(0, 0));
    check(stick.dx > 2 && stick.during.down && !stick.up.down,
          'a gamepad\'s left stick steers as a drag does', `moved ${stick.dx.toFixed(2)}, ` +
          `${stick.dz.toFixed(2)}`);

    // ?record: the session's input as a download, which `haulwright run` replays
    const recordContext = await phoneContext();
    const rec = await recordContext.newPage();
    watch(rec);
    await open(rec, url + '?record&scene=clearing');
    const offered = await rec.evaluate(() => getComputedStyle(document.getElementById('record')).display);
    await rec.touchscreen.tap(180, 400);
    await sleep(300);
    await rec.keyboard.down('KeyW');
    await sleep(800);
    fs.writeFileSync(path.join(shotDir, 'recording.png'), await rec.screenshot());
    await rec.keyboard.up('KeyW');
    await sleep(200);
    await rec.evaluate(() => {  // paused, so that the state and the recording end on one frame
      Object.defineProperty(document, 'hidden', { value: true, configurable: true });
      document.dispatchEvent(new Event('visibilitychange'));
    });
    await sleep(200);
    const recorded = await state(rec);
    const [download] = await Promise.all([rec.waitForEvent('download'), rec.click('#record')]);
    const recordFile = path.join(shotDir, 'recording.jsonl');
    await download.saveAs(recordFile);
    await recordContext.close();
    const script = fs.readFileSync(recordFile, 'utf8');
    const end = /# end: (\d+) frames/.exec(script);
    const events = script.split('\n').filter((l) => l && !l.startsWith('#')).map((l) => JSON.parse(l));
    check(offered === 'block' && download.suggestedFilename() === 'haulwright-recording.jsonl' &&
          end && Number(end[1]) === recorded.frames && events.some((e) => e.pointer === 'down') &&
          events.some((e) => e.keys && e.keys.W === true),
          '?record offers the session\'s input as an input script to download',
          `${events.length} events, ${end ? end[1] : '?'} frames, the page at frame ${recorded.frames}`);
    const exe = process.env.HW_EXE || path.join(checkout, 'build/release/src/haulwright');
    if (fs.existsSync(exe)) {
      const replayDir = fs.mkdtempSync(path.join(shotDir, 'replay-'));
      const out = path.join(replayDir, 'dump.json');
      const run = spawnSync(exe, ['run', '--scene', 'clearing', '--frames', end[1], '--input',
                                  recordFile, '--dump', out, '--data-dir', replayDir],
                            { encoding: 'utf8', env: { ...process.env, ASAN_OPTIONS: 'detect_leaks=0' } });
      const replayed = run.status === 0 ? JSON.parse(fs.readFileSync(out, 'utf8')) : null;
      const [pagePos, runPos] = [movers(recorded).get('Truck'), replayed && movers(replayed).get('Truck')];
      const moved = pagePos && runPos && Math.hypot(pagePos[0] - 2, pagePos[2] + 1) > 1;
      check(replayed && JSON.stringify(replayed.store) === JSON.stringify(recorded.store) && moved &&
            Math.hypot(pagePos[0] - runPos[0], pagePos[2] - runPos[2]) < 0.05,
            'the desktop\'s `haulwright run` replays the page\'s recording to the same store and truck',
            replayed ? `truck ${pagePos} in the page, ${runPos} replayed` : run.stderr);
      fs.rmSync(replayDir, { recursive: true, force: true });
    } else {
      note(`no desktop executable at ${exe}: the recording was not replayed`);
    }
  } finally {
    await browser.close();
    server.close();
  }

  let raw = 0, packed = 0;
  const sizes = [];
  for (const f of fs.readdirSync(pageDir, { recursive: true }).sort()) {
    if (!fs.statSync(path.join(pageDir, f)).isFile()) continue;
    const bytes = fs.readFileSync(path.join(pageDir, f));
    const gz = zlib.gzipSync(bytes, { level: 9 }).length;
    raw += bytes.length;
    packed += gz;
    sizes.push(`${f} ${(bytes.length / 1e6).toFixed(2)} MB (gzip ${(gz / 1e6).toFixed(2)})`);
  }
  note(`page: ${sizes.join(', ')}; total ${(raw / 1e6).toFixed(2)} MB, ` +
       `${(packed / 1e6).toFixed(2)} MB gzip-compressed`);
  console.log(failures ? `browser test: ${failures} check(s) failed` : 'browser test: all passed');
  process.exit(failures ? 1 : 0);
}

main().catch((e) => fatal(e.stack || String(e)));
