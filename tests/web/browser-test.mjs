// The browser test of the page in build/web: serves it on 127.0.0.1 itself, opens it in Debian's
// chromium (headless, software WebGL) through playwright-core with a phone's portrait touch
// viewport, and checks what a player on a phone relies on. It reports the frame rates and the
// download sizes it measured; it asserts none of them.
//
//   node tests/web/browser-test.mjs [PAGE_DIR]     (default: build/web of this checkout)
//
// Pictures go to build/web-test/, never into the repository.
import { chromium } from 'playwright-core';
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
                'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png' };
function serve(root) {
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
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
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

  const server = await serve(pageDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath, headless: true,
    args: ['--disable-background-networking', '--disable-component-update', '--disable-sync',
           '--no-first-run', '--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  note(`${executablePath} ${browser.version()}, page ${url}`);
  const context = await browser.newContext({
    viewport: { width: phone.width, height: phone.height }, deviceScaleFactor: phone.ratio,
    hasTouch: true, isMobile: true,
  });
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
  } finally {
    await browser.close();
    server.close();
  }

  let raw = 0, packed = 0;
  const sizes = [];
  for (const f of fs.readdirSync(pageDir).sort()) {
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
