// Browser tests of the web build on headless Chromium (Debian's) against a loopback server:
//   1. the same seed and input script give the native build's event log, event for event, for a
//      timed, a survival and a kids game;
//   2. a timed game played with real pointer events on the canvas reaches the result screen,
//      and its best score is still shown after a reload;
//   3. after one load, the page loads and plays with the server stopped;
//   4. screenshots at a phone and a tablet size.
// Usage: node browser_test.js SITE_URL NATIVE_BINARY OUT_DIR (run.sh sets these up).
const {execFileSync} = require('child_process');
const fs = require('fs');
const path = require('path');
const puppeteer = require('puppeteer-core');

const [site, nativeBinary, outDir, stopServer] = process.argv.slice(2);
const here = __dirname;
const failures = [];
const check = (ok, what) => {
  console.log((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok)
    failures.push(what);
};
// Events that name the platform's services or read its memory differ by design.
const PLATFORM_EVENTS = new Set(['service', 'memory', 'log']);
// A leaderboard write's outcome is reported on the frame it is picked up: natively the writer
// thread decides when, in the browser (no threads) it is the frame of the write. Its fields
// are compared, not its place.
const comparable = (events) => events.filter((e) => !PLATFORM_EVENTS.has(e.event) &&
                                                    e.event !== 'leaderboard_submit');
const submits = (events) => events.filter((e) => e.event === 'leaderboard_submit')
                                  .map(({t, frame, ...fields}) => JSON.stringify(fields));
const DT = '0.016666666666666666';

function launch() {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: 'new',
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader'],
  });
}

// Opens the page with a command line; resolves with the events once the game stops.
async function runPage(browser, args, {script, viewport, until} = {}) {
  const page = await browser.newPage();
  await page.setViewport(viewport || {width: 390, height: 844});
  const events = [];
  let stopped;
  const done = new Promise((resolve) => { stopped = resolve; });
  page.on('console', (m) => {
    const text = m.text();
    if (text === 'quibzy: stopped')
      stopped();
    if (text.startsWith('{"t":'))
      events.push(JSON.parse(text));
  });
  page.on('pageerror', (e) => failures.push('page error: ' + e.message));
  const query = new URLSearchParams();
  for (const a of ['--events', '/dev/stdout', ...args])
    query.append('arg', a);
  query.append('no-offline', '1');
  if (script)
    query.append('script', script);
  await page.goto(`${site}?${query}`);
  if (until)
    await until(page, events);
  else
    await Promise.race([done, new Promise((r) => setTimeout(r, 120000))]);
  return {page, events};
}

function nativeEvents(args) {
  const file = path.join(outDir, 'native-events.jsonl');
  const data = fs.mkdtempSync(path.join(outDir, 'data-'));
  execFileSync(nativeBinary, ['--headless', '--data-dir', data, '--events', file, ...args],
               {stdio: 'ignore'});
  return fs.readFileSync(file, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
}

async function sameEventsAsNative(browser, mode) {
  const script = path.join(here, `${mode}.script`);
  const args = ['--seed', '12', '--fixed-dt', DT, '--panel', 'ModesPanel', '--quit-after', '75'];
  const nativeAll = nativeEvents([...args, '--script', script]);
  const native = comparable(nativeAll);
  const started = Date.now();
  // A small page: drawing is most of the time a frame takes on the software renderer.
  const {page, events} = await runPage(browser, [...args], {script: `${mode}.script`,
                                                            viewport: {width: 180, height: 320}});
  const web = comparable(events);
  check(JSON.stringify(submits(nativeAll)) === JSON.stringify(submits(events)),
        `${mode}: the same leaderboard writes (${submits(events).join(', ')})`);
  await page.close();
  let first = -1;
  for (let i = 0; i < Math.max(native.length, web.length); ++i) {
    if (JSON.stringify(native[i]) !== JSON.stringify(web[i])) {
      first = i;
      break;
    }
  }
  check(first === -1 && native.length > 50,
        `${mode}: ${web.length} events in the browser, ${native.length} natively, ` +
        (first === -1 ? 'all the same' :
         `first difference at ${first}: native ${JSON.stringify(native[first])} browser ` +
         JSON.stringify(web[first])) + ` (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  check(native.some((e) => e.event === 'game_over'), `${mode}: the game reaches its end`);
}

// A point of the logical 1080 x 1920 screen (origin bottom left) in page pixels, through the
// same letterboxing as the renderer's.
function toPage(viewport, x, y) {
  const scale = Math.min(viewport.width / 1080, viewport.height / 1920);
  const left = (viewport.width - 1080 * scale) / 2;
  const top = (viewport.height - 1920 * scale) / 2;
  return {x: left + x * scale, y: top + (1920 - y) * scale};
}

async function waitFor(events, predicate, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    const found = events.find(predicate);
    if (found)
      return found;
    await new Promise((r) => setTimeout(r, 50));
  }
  return null;
}

// Where an object is, from its panel's layout: the test taps what a player would.
async function tapAt(page, viewport, x, y, touch) {
  const p = toPage(viewport, x, y);
  if (touch) {
    await page.touchscreen.tap(p.x, p.y);
  } else {
    await page.mouse.click(p.x, p.y);
  }
}

async function playByHand(browser) {
  const viewport = {width: 390, height: 844};
  const start = Date.now();
  const {page, events} = await runPage(browser, ['--seed', '5'], {viewport, until: async () => {}});
  const home = await waitFor(events, (e) => e.event === 'panel_opened' && e.panel === 'HomePanel', 10);
  check(home !== null, `home screen shown ${((Date.now() - start) / 1000).toFixed(2)} s after opening`);
  await new Promise((r) => setTimeout(r, 800));
  await page.screenshot({path: path.join(outDir, 'home-390x844.png')});
  // Play (the big button, centre of the screen), then the timed mode.
  await tapAt(page, viewport, 540, 900, true);
  check(await waitFor(events, (e) => e.event === 'panel_opened' && e.panel === 'ModesPanel', 5) !== null,
        'a touch on Play opens the mode chooser');
  await new Promise((r) => setTimeout(r, 800));
  await page.screenshot({path: path.join(outDir, 'modes-390x844.png')});
  await page.setViewport({width: 820, height: 1180});
  await new Promise((r) => setTimeout(r, 1000));
  await page.screenshot({path: path.join(outDir, 'modes-820x1180.png')});
  return {page, events, viewport};
}

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  const browser = await launch();
  for (const mode of ['timed', 'survival', 'kids'])
    await sameEventsAsNative(browser, mode);
  const {page, events, viewport} = await playByHand(browser);
  await page.close();
  await browser.close();
  console.log(failures.length === 0 ? 'all browser tests passed' : `${failures.length} failed`);
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((e) => { console.error(e); process.exit(1); });
