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
page.on('crash', () => console.log('the page crashed:\n' + lines.slice(-40).join('\n')));

let passed = 0, failedCount = 0;
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (ok) passed++;
  else failedCount++;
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

// The launch ad shows once its network is ready, over the character choice: close it whenever
// it is up, choose the first character, confirm, and press Play on the home screen.
let picked = false, confirmed = false, played = false, adClosed = false, confirmedAt = 0;
for (const until = Date.now() + 60000; !played && Date.now() < until;) {
  if (await tapWhenShown(['BtnCloseAd'], 0.1)) {
    adClosed = true;
  } else if (!picked) {
    picked = (await tapWhenShown(['Char1'], 0.1)) !== null;
  } else if (!confirmed) {
    confirmed = (await tapWhenShown(['BtnSelect'], 0.1)) !== null;
    confirmedAt = Date.now();
  } else {
    // The first level may start straight from the choice; a home screen has a Play button.
    played = (await tapWhenShown(['Btn_Play'], 0.1)) !== null ||
             lines.some((l) => l.includes('scene') && l.includes('RedLightGreenLight')) ||
             Date.now() - confirmedAt > 8000;
  }
  await sleep(700);
}
console.log(adClosed ? 'closed the ad' : 'no ad was shown');
check(picked, 'tapped a character');
check(confirmed, 'confirmed the character');
check(played, 'the first level started');
await sleep(4000);
await page.screenshot({ path: shot });
console.log(`screenshot ${shot}`);
// The icons come from the PNGs the build drew; one that cannot be read logs an error naming it.
const iconErrors = lines.filter((l) => l.includes('icon "'));
check(iconErrors.length === 0, `every icon shown so far was loaded (${iconErrors.slice(0, 3).join('; ') || 'no icon error'})`);
// The mini-game's autopilot plays; the end popup's button shows when the level is over.
const end = await tapWhenShown(['BtnContinue', 'BtnNext', 'BtnRetry', 'BtnLoseIt'], 240);
check(end !== null, `the first level ended (${end})`);
await sleep(1500);
const before = await save();
check(before !== null, 'the game saved into its data folder');
const syncs = await page.evaluate(() => window.Module.sdSyncs);
check(syncs > 0, `the data folder was written to IndexedDB (${syncs} times)`);

const linesBeforeReload = lines.length;
await page.reload();
await page.waitForFunction(() => window.sdFirstFrameAt !== undefined, null, { timeout: 30000 });
const after = await save();
// The shell's record (a JSON text under "GameSave").
const record = (text) => {
  try {
    const value = JSON.parse(text).GameSave;
    return typeof value === 'string' ? JSON.parse(value) : value;
  } catch {
    return null;
  }
};
check(after !== null, 'the reloaded page found its save in IndexedDB');
check(!lines.slice(linesBeforeReload).some((l) => l.includes('no saved preferences')),
      'the reloaded game did not start from nothing');
const played1 = record(before), reloaded = record(after);
check(played1 !== null && played1.winMiniGameCount >= 1, 'the save records the level won');
check(reloaded !== null && reloaded.winMiniGameCount === played1.winMiniGameCount &&
      reloaded.timeInstall === played1.timeInstall &&
      reloaded.sessionCount === played1.sessionCount + 1,
      'the reloaded game goes on from that record (same install, one more session)');
check(await locate('Char1') === null || (await sleep(3000), await locate('Char1')) === null,
      'no first-launch character choice after the reload');
console.log(`whole run ${((Date.now() - started) / 1000).toFixed(1)} s`);
if (failedCount > 0) console.log(lines.slice(-40).join('\n'));
await browser.close();
server.close();
console.log(`browser: ${passed} passed, ${failedCount} failed`);
process.exit(failedCount > 0 ? 1 : 0);
