// The web build in a real browser (Debian's chromium through puppeteer-core):
// a desktop window and a phone (915x412 at 2.6, touch). Turns the help with
// taps, hits Zhovrak, reads life and coins through the page, reloads and finds
// the store kept, tries bad page options and a browser without IndexedDB, and
// prints the download size, the time to the first whole frame and frame times.
//   node tests/web/browser_test.mjs [BUILD_DIR] [--shots DIR]
// Exit 0 when every check held (or chromium cannot start here: skipped), else 1.
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import zlib from 'node:zlib';
import puppeteer from 'puppeteer-core';

const args = process.argv.slice(2);
const shotsAt = args.indexOf('--shots');
const shots = shotsAt >= 0 ? args.splice(shotsAt, 2)[1] : null;
const root = path.resolve(args[0] || 'build-web');
const chromium = process.env.ZH_CHROMIUM || '/usr/bin/chromium';
const kDeadline = 240e3;
let passed = 0, failed = 0;

setTimeout(() => {
  console.log(`FAIL: the browser test ran past ${kDeadline / 1000} s`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
}, kDeadline).unref();

function check(ok, what, detail = '') {
  if (ok) passed++;
  else failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}${detail ? ' — ' + detail : ''}`);
  return ok;
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function until(what, fn, ms = 15000, every = 100) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) return null;
    await sleep(every);
  }
}

// A plain static server on the loopback, with the types a page needs.
const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.ttf': 'font/ttf', '.png': 'image/png',
  '.webmanifest': 'application/manifest+json'};
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://x');
  const file = path.join(root, decodeURIComponent(url.pathname === '/' ? '/index.html' : url.pathname));
  if (!file.startsWith(root) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404);
    res.end();
    return;
  }
  res.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
  fs.createReadStream(file).pipe(res);
});
await new Promise((r) => server.listen(0, '127.0.0.1', r));
const base = `http://127.0.0.1:${server.address().port}/`;

function downloadSize() {
  const files = ['index.html', 'zhovrak.js', 'zhovrak.wasm', 'zhovrak.data', 'fonts/DejaVuSans.ttf',
    'fonts/DejaVuSans-Bold.ttf'];
  const out = {};
  let raw = 0, gz = 0;
  for (const f of files) {
    const bytes = fs.readFileSync(path.join(root, f));
    const z = zlib.gzipSync(bytes, {level: 9}).length;
    out[f] = {raw: bytes.length, gzip: z};
    raw += bytes.length;
    gz += z;
  }
  return {files: out, raw, gz};
}

let browser;
try {
  browser = await puppeteer.launch({
    executablePath: chromium,
    headless: true,
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
      '--autoplay-policy=no-user-gesture-required', '--disable-background-timer-throttling',
      '--disable-renderer-backgrounding'],
  });
} catch (e) {
  console.log(`skipped: chromium cannot start here (${String(e.message).split('\n')[0]})`);
  server.close();
  process.exit(0);
}

const kProfiles = [
  {name: 'desktop', viewport: {width: 1280, height: 720, deviceScaleFactor: 1}, touch: false, firstFrameTarget: 1000},
  {name: 'phone', viewport: {width: 915, height: 412, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true,
    isLandscape: true}, touch: true, firstFrameTarget: 1500},
];

async function open(context, profile, query = '') {
  const page = await context.newPage();
  page.on('pageerror', (e) => console.log(`  page error (${profile.name}): ${e.message}`));
  page.on('console', (m) => {
    if (m.type() === 'error') console.log(`  console (${profile.name}): ${m.text()}`);
  });
  await page.setViewport(profile.viewport);
  await page.goto(base + query, {waitUntil: 'load'});
  return page;
}

const run = (page, line) => page.evaluate((l) => (typeof Module !== 'undefined' && Module.ccall ?
  Module.ccall('zh_web_run', 'string', ['string'], [l]) : ''), line);
async function value(page, expr) {
  const out = await run(page, 'print ' + expr);
  try {
    return Object.values(JSON.parse(out))[0];
  } catch {
    return undefined;
  }
}
async function tap(page, profile, name) {
  const at = await page.evaluate((n) => Module.ccall('zh_web_point', 'string', ['string'], [n]), name);
  if (!at) return false;
  const [x, y] = at.split(',').map(Number);
  if (profile.touch) await page.touchscreen.tap(x, y);
  else await page.mouse.click(x, y);
  return true;
}
async function shot(page, name) {
  if (!shots) return;
  fs.mkdirSync(shots, {recursive: true});
  await page.screenshot({path: path.join(shots, name + '.png')});
}
const active = async (page, name) => (await value(page, name))?.active === true;

// Frame intervals the browser gives the page, over a stretch of play.
async function frameTimes(page, ms) {
  return page.evaluate((ms) => new Promise((resolve) => {
    const t = [];
    const start = performance.now();
    const step = (now) => {
      t.push(now);
      if (now - start < ms) requestAnimationFrame(step);
      else resolve(t);
    };
    requestAnimationFrame(step);
  }), ms).then((t) => {
    const d = t.slice(1).map((v, i) => v - t[i]).sort((a, b) => a - b);
    const mean = d.reduce((a, b) => a + b, 0) / Math.max(1, d.length);
    return {mean, p95: d[Math.floor(d.length * 0.95)] || 0, fps: 1000 / mean};
  });
}

const figures = {};
for (const profile of kProfiles) {
  console.log(`== ${profile.name} ${profile.viewport.width}x${profile.viewport.height} @${profile.viewport.deviceScaleFactor}`);
  const context = await browser.createBrowserContext();
  let page = await open(context, profile);
  const first = await until('first frame', () => page.evaluate(() => window.Module && Module.zhFirstFrame), 20000);
  check(!!first, `${profile.name}: the first whole frame is drawn`, first ? `${first.toFixed(0)} ms after navigation` : '');
  figures[profile.name] = {firstFrameMs: first, marks: await page.evaluate(() => ({
    runtime: Module.zhRuntimeReady, store: Module.zhStoreReady, scene: Module.zhSceneLoaded}))};
  await sleep(1500);
  await shot(page, `${profile.name}-loading`);

  // The very first fight opens the help; taps turn its pages and start the fight.
  const help = await until('help', () => active(page, 'AlertHelp'), 15000);
  check(help, `${profile.name}: the help opens on the first fight`);
  await sleep(500);
  await shot(page, `${profile.name}-help`);
  for (let i = 0; i < 12 && (await active(page, 'AlertHelp')); ++i) {
    await tap(page, profile, 'AlertHelp.next');
    await sleep(700);
  }
  const fight = await until('fight', async () => !(await active(page, 'AlertHelp')) && (await active(page, 'Zhovrak')), 6000);
  check(fight, `${profile.name}: taps on «Дальше» read the help through and the fight starts`);
  // The fight starts with one of Zhovrak's voice lines: decoded from MP3 and played through WebAudio.
  const voices = await until('a voice', () => page.evaluate(() => Module.zhVoicesStarted || 0), 4000);
  check(voices > 0, `${profile.name}: sounds play`, `${voices || 0} started`);
  await sleep(1200);

  // A hit: Zhovrak is put on the near line in front of the fist, and a real touch swings it.
  const lifeBefore = await value(page, 'MainGame.life');
  const coinsBefore = await value(page, 'MoneyManager.gameMoney');
  // He is kept on the near line (his walk moves him along x only) and the fist
  // is touched once he walks by the middle of the room, where it reaches.
  const lines = await value(page, 'Zhovrak.Zhovrak.runningLines');
  const nearY = lines?.[2]?.leftBorder?.[1] ?? -4.2;
  const inReach = await until('Zhovrak in reach', async () => {
    const z = await value(page, 'Zhovrak');
    if (!z || !z.active) return false;
    if ((await value(page, 'Zhovrak.currentLine')) !== 2 || Math.abs(z.worldPosition[1] - nearY) > 1e-3) {
      await run(page, 'set Zhovrak.currentLine 2');
      await run(page, `set Zhovrak.position ${z.worldPosition[0]} ${nearY} -1.8`);
      return false;
    }
    return Math.abs(z.worldPosition[0]) < 2;
  }, 40000, 30);
  check(!!inReach, `${profile.name}: Zhovrak walks by in reach of the fist`);
  await tap(page, profile, 'MainGame.punchTypes[0]');
  await sleep(300);
  const lifeAfter = await value(page, 'MainGame.life');
  check(typeof lifeAfter === 'number' && lifeAfter < lifeBefore, `${profile.name}: a touch on the fist hits Zhovrak`,
    `life ${lifeBefore} -> ${lifeAfter}`);
  check(await value(page, 'MoneyManager.gameMoney') === coinsBefore, `${profile.name}: a fist hit pays no coins`,
    `coins ${coinsBefore}`);
  await shot(page, `${profile.name}-hit`);

  // A throw: the onion lying in the room is picked up, then dragged from its icon and let go high.
  await tap(page, profile, 'Room/OnionLying');
  await sleep(500);
  check(await active(page, 'Onion'), `${profile.name}: a touch on the lying onion puts it in the strip`);
  const from = (await page.evaluate(() => Module.ccall('zh_web_point', 'string', ['string'], ['MainGame.farWeapons[0]'])))
    .split(',').map(Number);
  const to = [profile.viewport.width / 2, profile.viewport.height * 0.35];
  if (profile.touch) {
    await page.touchscreen.touchStart(from[0], from[1]);
    for (let k = 1; k <= 8; ++k)
      await page.touchscreen.touchMove(from[0] + (to[0] - from[0]) * k / 8, from[1] + (to[1] - from[1]) * k / 8);
    await shot(page, `${profile.name}-aim`);
    await page.touchscreen.touchEnd();
  } else {
    await page.mouse.move(from[0], from[1]);
    await page.mouse.down();
    await page.mouse.move(to[0], to[1], {steps: 8});
    await shot(page, `${profile.name}-aim`);
    await page.mouse.up();
  }
  await sleep(250);
  check(!(await active(page, 'Onion')), `${profile.name}: let go high, the onion flies and its icon cools down`);
  await shot(page, `${profile.name}-throw`);

  // The super-weapon shelf slides open by its tab, and a power fires.
  await tap(page, profile, 'ShelfTab');
  await sleep(600);
  check(await value(page, 'ShelfSuper.isOpen') === true, `${profile.name}: a touch on the tab opens the shelf`);
  await shot(page, `${profile.name}-shelf`);
  await tap(page, profile, 'SuperWeapon[type=BANKIR]');
  await sleep(400);
  check(await value(page, 'FlyingItems.isBankir') === true && await value(page, 'ShelfSuper.isOpen') === false,
    `${profile.name}: a power fires and the shelf closes`);

  const ft = await frameTimes(page, 4000);
  figures[profile.name].frame = ft;
  console.log(`  frame time ${ft.mean.toFixed(2)} ms mean, ${ft.p95.toFixed(2)} ms p95 (${ft.fps.toFixed(1)} fps)`);

  // The store survives a reload: the help is not asked for again and the saved keys are there.
  await run(page, 'store set GameMoney 77');
  await until('sync', () => page.evaluate(() => (Module.zhSynced || 0) > 0), 5000);
  const synced = await page.evaluate(() => Module.zhSynced || 0);
  await until('sync after the last save', () => page.evaluate((n) => (Module.zhSynced || 0) > n, synced), 3000);
  await page.reload({waitUntil: 'load'});
  await until('first frame again', () => page.evaluate(() => window.Module && Module.zhFirstFrame), 20000);
  await sleep(300);
  const stored = await value(page, 'store');
  check(stored?.GameMoney === 77 && stored?.FirstGame === 1, `${profile.name}: a reload keeps the store`,
    `GameMoney ${stored?.GameMoney}, FirstGame ${stored?.FirstGame}`);
  const noHelp = !(await until('help again', () => active(page, 'AlertHelp'), 8500));
  check(noHelp, `${profile.name}: after a reload the help is not asked for again`);
  await shot(page, `${profile.name}-reloaded`);
  await page.close();
  await context.close();
}

// Bad input on the page: a clear message, not a blank screen.
{
  const profile = kProfiles[0];
  const context = await browser.createBrowserContext();
  for (const [query, expect] of [['?costume=9', 'costume может быть 0, 1 или 2'], ['?speed=3', 'Неизвестный параметр'],
    ['?scene=../x', 'Нет такой сцены']]) {
    const page = await open(context, profile, query);
    const text = await until('notice', () => page.evaluate(() => {
      const n = document.getElementById('zh-notice');
      return n && !n.hidden ? n.textContent : '';
    }), 10000);
    check(text && text.includes(expect), `page option ${query} shows a clear message`, text || 'nothing shown');
    if (query === '?costume=9') await shot(page, 'bad-option');
    await page.close();
  }
  // A second tab on the same save says so and does not play; the first plays on.
  {
    const first = await open(context, profile);
    await until('first tab', () => first.evaluate(() => window.Module && Module.zhFirstFrame), 20000);
    const second = await open(context, profile);
    const text = await until('notice', () => second.evaluate(() => {
      const n = document.getElementById('zh-notice');
      return n && !n.hidden ? n.textContent : '';
    }), 10000);
    check(text && text.includes('другой вкладке'), 'a second tab on the same save says the game is open elsewhere',
      text || 'nothing shown');
    await shot(second, 'second-tab');
    await second.close();
    await first.close();
  }
  // A phone held upright is asked to turn; turned, the game fills the screen.
  {
    const phone = kProfiles[1];
    const page = await open(context, {...phone, viewport: {...phone.viewport, width: 412, height: 915,
      isLandscape: false}});
    const shown = async () => page.evaluate(() => getComputedStyle(document.getElementById('zh-rotate')).display !== 'none');
    const upright = await shown();
    await shot(page, 'phone-portrait');
    await page.setViewport(phone.viewport);
    await sleep(300);
    const canvas = await page.evaluate(() => [Module.canvas.clientWidth, Module.canvas.clientHeight]);
    check(upright && !(await shown()) && canvas[0] === 915 && canvas[1] === 412,
      'upright a phone asks to be turned; turned, the game fills the screen', `canvas ${canvas.join('x')}`);
    await page.close();
  }
  // A browser that refuses IndexedDB: the game runs from memory and says progress will not be kept.
  const page = await context.newPage();
  await page.evaluateOnNewDocument(() => {
    Object.defineProperty(window, 'indexedDB', {get() { throw new Error('blocked by the test'); }});
  });
  await page.setViewport(profile.viewport);
  await page.goto(base, {waitUntil: 'load'});
  const first = await until('first frame', () => page.evaluate(() => window.Module && Module.zhFirstFrame), 20000);
  const notice = await page.evaluate(() => document.getElementById('zh-notice')?.textContent || '');
  check(first && notice.includes('Прогресс не сохранится'), 'without IndexedDB the game runs and says progress is not kept',
    notice || 'no notice');
  await shot(page, 'no-store');
  await context.close();
}

await browser.close();
server.close();

const size = downloadSize();
console.log('== figures');
for (const [f, s] of Object.entries(size.files))
  console.log(`  ${f}: ${(s.raw / 1024).toFixed(0)} KiB, ${(s.gzip / 1024).toFixed(0)} KiB gzipped`);
console.log(`  download: ${(size.raw / 1048576).toFixed(2)} MiB, ${(size.gz / 1048576).toFixed(2)} MiB gzipped`);
for (const p of kProfiles) {
  const f = figures[p.name];
  if (!f) continue;
  const ff = f.firstFrameMs;
  console.log(`  ${p.name}: first whole frame ${ff ? ff.toFixed(0) : '-'} ms (target ${p.firstFrameTarget} ms: ` +
    `${ff && ff <= p.firstFrameTarget ? 'ok' : 'MISSED'}); frame ${f.frame ? f.frame.mean.toFixed(2) : '-'} ms ` +
    `(${f.frame ? f.frame.fps.toFixed(1) : '-'} fps${p.name === 'desktop' ? ', target 60: ' +
    (f.frame && f.frame.fps >= 57 ? 'ok' : 'MISSED') : ''})`);
  const m = f.marks || {};
  const ms = (v) => (typeof v === 'number' ? v.toFixed(0) + ' ms' : '-');
  console.log(`    (code ready ${ms(m.runtime)}, store read ${ms(m.store)}, scene loaded ${ms(m.scene)})`);
}
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
