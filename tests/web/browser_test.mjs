// The web build in Debian's Chromium, headless, as a phone: 390x844 CSS pixels at a device pixel
// ratio of 3, with touch. Taps through the ad, chooses a character and starts the first level
// with real touches (at the buttons the game shows), lets the mini-game's autopilot play it,
// reloads the page and checks that the saved progress came back from IndexedDB. Prints the
// first-frame time and writes a screenshot of the running level.
//   node tests/web/browser_test.mjs <folder of the page> <screenshot.png>
import { chromium } from 'playwright-core';
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';

const [root, shot] = process.argv.slice(2);
if (!root || !shot) {
  console.error('usage: browser_test.mjs <page folder> <screenshot.png>');
  process.exit(2);
}
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };
const server = createServer(async (req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname));
  try {
    const body = await readFile(join(root, path === '/' ? 'index.html' : path));
    res.writeHead(200, { 'content-type': types[extname(path)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const base = `http://127.0.0.1:${server.address().port}/`;

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  args: ['--no-sandbox', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required'],
});
const context = await browser.newContext({
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true,
});
const page = await context.newPage();
const lines = [];
page.on('console', (m) => lines.push(m.text()));
page.on('pageerror', (e) => lines.push('pageerror: ' + e.message));

let failed = false;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failed = true;
};
const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));
// Where the game shows a button, in CSS pixels (null when it is not on screen).
const locate = (name) => page.evaluate((n) => {
  const m = window.Module;
  if (!m || !m._sd_web_locate) return null;
  const out = m._malloc(8);
  const found = m.ccall('sd_web_locate', 'number', ['string', 'number'], [n, out]);
  const xy = found ? [m.HEAPF32[out >> 2], m.HEAPF32[(out >> 2) + 1]] : null;
  m._free(out);
  return xy;
}, name);
// Taps the first of `names` that shows up within `seconds`; the name tapped, or null.
async function tapWhenShown(names, seconds) {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    for (const name of names) {
      const xy = await locate(name);
      if (xy) {
        await page.touchscreen.tap(xy[0], xy[1]);
        return name;
      }
    }
    await sleep(100);
  }
  return null;
}
const save = () => page.evaluate(() => {
  try {
    return new TextDecoder().decode(window.Module.FS.readFile('/data/prefs.json'));
  } catch {
    return null;
  }
});

const url = `${base}index.html?seed=3&pilot=autopilot`;
const started = Date.now();
await page.goto(url);
await page.waitForFunction(() => window.sdFirstFrameAt !== undefined, null, { timeout: 30000 });
const firstFrame = await page.evaluate(() => window.sdFirstFrameAt);
console.log(`first frame ${(firstFrame / 1000).toFixed(2)} s after navigation`);

// The ad may come first; then the character and its confirmation, then Play.
const ad = await tapWhenShown(['BtnCloseAd'], 4);
console.log(ad ? 'closed the ad' : 'no ad at launch');
check(await tapWhenShown(['Char1'], 20) !== null, 'tapped a character');
await sleep(600);
check(await tapWhenShown(['BtnSelect'], 10) !== null, 'confirmed the character');
await tapWhenShown(['BtnCloseAd'], 2);
check(await tapWhenShown(['Btn_Play'], 30) !== null, 'tapped Play on the home screen');
await sleep(4000);
await page.screenshot({ path: shot });
console.log(`screenshot ${shot}`);
// The mini-game's autopilot plays; the end popup's button shows when the level is over.
const end = await tapWhenShown(['BtnContinue', 'BtnNext', 'BtnRetry', 'BtnLoseIt'], 240);
check(end !== null, `the first level ended (${end})`);
await sleep(1500);
const before = await save();
check(before !== null, 'the game saved into its data folder');
const syncs = await page.evaluate(() => window.Module.sdSyncs);
check(syncs > 0, `the data folder was written to IndexedDB (${syncs} times)`);

await page.reload();
await page.waitForFunction(() => window.sdFirstFrameAt !== undefined, null, { timeout: 30000 });
const after = await save();
check(after !== null && after === before, 'the reloaded page has the same save');
check(await locate('Char1') === null || (await sleep(3000), await locate('Char1')) === null,
      'no first-launch character choice after the reload');
console.log(`whole run ${((Date.now() - started) / 1000).toFixed(1)} s`);
if (failed) console.log(lines.slice(-40).join('\n'));
await browser.close();
server.close();
process.exit(failed ? 1 : 0);
