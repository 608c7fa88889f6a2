// Browser tests of the web build on headless Chromium (Debian's) against a loopback server:
//   1. the same seed and input script give the native build's event log, event for event, for a
//      timed, a survival and a kids game;
//   2. the pictures of the same moments (same seed and script) match the native build's within
//      a stated tolerance;
//   3. a whole timed game played with real mouse and touch events on the canvas, with a pause
//      and two fingers at once, reaches the result screen, and its best score is kept after a
//      reload (the saves live in IndexedDB); screenshots at a phone and a tablet size;
//   4. full screen on request (the page's button and the F key);
//   5. a German browser gets the game in German, unless the player chose another language;
//   6. after one load, the page loads and plays with the server stopped (the service worker).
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

// `languages`: the browser's preferred languages, as a browser's settings give them.
function launch(languages = 'en-US,en') {
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: 'new',
    args: ['--no-sandbox', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
           `--accept-lang=${languages}`],
  });
}
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Opens the page with a command line; resolves with the events once the game stops.
async function runPage(browser, args, {script, viewport, until, offline, page} = {}) {
  page = page || await browser.newPage();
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
  page.on('pageerror', (e) => check(false, 'page error: ' + e.message));
  const query = new URLSearchParams();
  for (const a of ['--events', '/dev/stdout', ...args])
    query.append('arg', a);
  if (!offline)
    query.append('no-offline', '1');
  if (script)
    query.append('script', script);
  await page.goto(`${site}?${query}`);
  if (until)
    await until(page, events);
  else
    await Promise.race([done, sleep(300000)]);
  // A reload may follow: the last write-back to IndexedDB is let finish first.
  if (!until)
    await page.waitForFunction(() => !Module.quibzySaves.syncing && !Module.quibzySaves.changed);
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

const opened = (events, panel, seconds) =>
  waitFor(events, (e) => e.event === 'panel_opened' && e.panel === panel, seconds);

// Two pictures compared in the browser: the share of pixels whose channels differ by more than
// 40 (of 255), and the mean difference over every channel.
async function comparePictures(page, a, b) {
  return page.evaluate(async (a, b) => {
    const load = async (data) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + data;
      await image.decode();
      const c = document.createElement('canvas');
      c.width = image.width;
      c.height = image.height;
      const g = c.getContext('2d');
      g.drawImage(image, 0, 0);
      return g.getImageData(0, 0, c.width, c.height);
    };
    const [x, y] = [await load(a), await load(b)];
    if (x.width !== y.width || x.height !== y.height)
      return {sameSize: false};
    let differing = 0, sum = 0;
    for (let i = 0; i < x.data.length; i += 4) {
      let most = 0;
      for (let k = 0; k < 3; ++k) {
        const d = Math.abs(x.data[i + k] - y.data[i + k]);
        sum += d;
        most = Math.max(most, d);
      }
      if (most > 40)
        ++differing;
    }
    const pixels = x.width * x.height;
    return {sameSize: true, differing: differing / pixels, mean: sum / (pixels * 3)};
  }, a, b);
}

// The tolerance: the browser draws the pictures exported at 0.75 px/unit scaled on the GPU, the
// native build rasterises them at the screen's size, so edges differ by a pixel or so.
const MAX_DIFFERING = 0.06;
const MAX_MEAN = 8;

async function screenshotsMatchNative(browser) {
  const args = ['--seed', '12', '--fixed-dt', DT, '--panel', 'ModesPanel', '--screen', '540x960'];
  const nativeDir = fs.mkdtempSync(path.join(outDir, 'native-shots-'));
  execFileSync(nativeBinary, ['--headless', '--data-dir', path.join(nativeDir, 'data'), ...args,
                              '--script', path.join(here, 'shots.script')],
               {stdio: 'ignore', cwd: nativeDir});
  const {page} = await runPage(browser, args, {script: 'shots.script',
                                               viewport: {width: 540, height: 960}});
  for (const name of ['shot-modes.png', 'shot-game.png', 'shot-paused.png']) {
    const web = await page.evaluate((f) => {
      const bytes = FS.readFile('/' + f);
      let text = '';
      for (let i = 0; i < bytes.length; i += 8192)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
      return btoa(text);
    }, name);
    fs.writeFileSync(path.join(outDir, 'web-' + name), Buffer.from(web, 'base64'));
    const native = fs.readFileSync(path.join(nativeDir, name)).toString('base64');
    const d = await comparePictures(page, web, native);
    check(d.sameSize && d.differing <= MAX_DIFFERING && d.mean <= MAX_MEAN,
          `${name}: the browser's picture matches the native one (${d.sameSize ?
            `${(d.differing * 100).toFixed(2)} % of pixels differ by more than 40, mean ` +
            `difference ${d.mean.toFixed(2)}; allowed ${MAX_DIFFERING * 100} % and ${MAX_MEAN}` :
            'different sizes'})`);
  }
  await page.close();
}

// Places on the field the test taps in turn: a walk over a grid of the path the ants take.
function fieldPoint(i) {
  const columns = [300, 420, 540, 660, 780];
  const rows = [500, 700, 900, 1100, 1300, 1500];
  return {x: columns[i % columns.length], y: rows[Math.floor(i / columns.length) % rows.length]};
}

// A whole timed game by hand, on the wall clock: touch and mouse taps on the canvas, a pause
// by the button and a resume, two fingers at once, to the result; then a reload keeps its best.
async function playByHand(browser) {
  const viewport = {width: 390, height: 844};
  const start = Date.now();
  const {page, events} = await runPage(browser, ['--seed', '5'], {viewport, until: async () => {}});
  const home = await opened(events, 'HomePanel', 10);
  check(home !== null, `home screen shown ${((Date.now() - start) / 1000).toFixed(2)} s after opening`);
  await sleep(800);
  await page.screenshot({path: path.join(outDir, 'home-390x844.png')});
  await tapAt(page, viewport, 540, 900, true);
  check(await opened(events, 'ModesPanel', 5) !== null, 'a touch on Play opens the mode chooser');
  await sleep(800);
  await page.screenshot({path: path.join(outDir, 'modes-390x844.png')});
  await tapAt(page, viewport, 540, 1260, false);
  const started = await waitFor(events, (e) => e.event === 'game_started', 15);
  check(started !== null && started.mode === 'TIME', 'a click on TIME starts a timed game');

  const cdp = await page.target().createCDPSession();
  let i = 0, paused = false, twoFingers = false;
  const end = Date.now() + 120000;
  while (Date.now() < end && !events.some((e) => e.event === 'game_over')) {
    const elapsed = Date.now() - start;
    if (!paused && events.filter((e) => e.event === 'tap').length >= 12) {
      // The pause button (top centre) by mouse, the card's play button by touch.
      await tapAt(page, viewport, 540, 1824, false);
      paused = await waitFor(events, (e) => e.event === 'paused', 5) !== null;
      check(paused, 'a click on the pause button pauses the game');
      await sleep(500);
      await page.screenshot({path: path.join(outDir, 'paused-390x844.png')});
      const countdowns = events.filter((e) => e.event === 'countdown').length;
      await tapAt(page, viewport, 280, 890, true);
      check(await waitFor(events, (e) => e.event === 'countdown' &&
                          events.indexOf(e) >= countdowns, 5) !== null,
            'a touch on the card\'s play button resumes (after a countdown)');
      await sleep(4500);
      continue;
    }
    if (paused && !twoFingers) {
      // Two fingers down together, then up together: both taps reach the game.
      const a = toPage(viewport, 300, 900), b = toPage(viewport, 780, 1300);
      const taps = events.filter((e) => e.event === 'tap').length;
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchStart', touchPoints: [
        {x: a.x, y: a.y, id: 1}, {x: b.x, y: b.y, id: 2}]});
      await sleep(60);
      await cdp.send('Input.dispatchTouchEvent', {type: 'touchEnd', touchPoints: []});
      await sleep(300);
      const newTaps = events.filter((e) => e.event === 'tap').slice(taps);
      const near = (t, x, y) => Math.abs(t.x - x) < 8 && Math.abs(t.y - y) < 8;
      check(newTaps.some((t) => near(t, 300, 900)) && newTaps.some((t) => near(t, 780, 1300)),
            `two fingers at once: both taps reach the game (${JSON.stringify(newTaps)})`);
      twoFingers = true;
      continue;
    }
    const p = fieldPoint(i++);
    await tapAt(page, viewport, p.x, p.y, i % 2 === 0);
    await sleep(120);
  }
  const over = await waitFor(events, (e) => e.event === 'game_over', 1);
  const hits = events.filter((e) => e.event === 'tap' && e.hits > 0).length;
  check(over !== null && over.score > 0,
        `the timed game ends on its result (${over ? `score ${over.score}, best ${over.best}` : 'none'}, ` +
        `${hits} of ${events.filter((e) => e.event === 'tap').length} taps hit)`);
  check(await waitFor(events, (e) => e.event === 'result', 15) !== null,
        'the result card shows');
  await sleep(1500);
  await page.screenshot({path: path.join(outDir, 'result-390x844.png')});
  await page.setViewport({width: 820, height: 1180});
  await sleep(1000);
  await page.screenshot({path: path.join(outDir, 'result-820x1180.png')});

  // The reload: a timed game without a tap finds the best kept in the browser's storage.
  const again = await runPage(browser, ['--seed', '6', '--fixed-dt', DT, '--panel', 'ModesPanel',
                                        '--quit-after', '75'], {script: 'reload.script', page});
  const kept = again.events.find((e) => e.event === 'game_over');
  check(over !== null && kept !== undefined && kept.score === 0 && kept.best === over.best,
        `after a reload the best score is kept (${kept ? kept.best : 'no result'})`);
  await page.close();
}

async function fullScreenOnRequest(browser) {
  const viewport = {width: 820, height: 1180};
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    window.fullscreenRequests = 0;
    const request = Element.prototype.requestFullscreen;
    Element.prototype.requestFullscreen = function() {
      ++window.fullscreenRequests;
      return request.apply(this, arguments);
    };
  });
  const {events} = await runPage(browser, [], {viewport, page, until: async () => {}});
  await opened(events, 'HomePanel', 10);
  await page.screenshot({path: path.join(outDir, 'home-820x1180.png')});
  await page.click('#fullscreen');
  await sleep(300);
  const byButton = await page.evaluate(() => [window.fullscreenRequests, !!document.fullscreenElement]);
  check(byButton[0] === 1, `the full-screen button asks for full screen (granted: ${byButton[1]})`);
  if (byButton[1])
    await page.evaluate(() => document.exitFullscreen());
  await sleep(300);
  await page.keyboard.press('KeyF');
  await sleep(300);
  check(await page.evaluate(() => window.fullscreenRequests) === 2, 'the F key asks for full screen');
  await page.close();
}

async function germanBrowser() {
  const browser = await launch('de-DE,de');
  const viewport = {width: 390, height: 844};
  const {page, events} = await runPage(browser, [], {viewport, until: async () => {}});
  const language = await waitFor(events, (e) => e.event === 'language', 10);
  await opened(events, 'HomePanel', 10);
  await sleep(800);
  await page.screenshot({path: path.join(outDir, 'home-de-390x844.png')});
  await tapAt(page, viewport, 540, 900, true);
  await opened(events, 'ModesPanel', 5);
  await sleep(800);
  await page.screenshot({path: path.join(outDir, 'modes-de-390x844.png')});
  check(language !== null && language.code === 'de',
        `a German browser gets the game in German (${language ? language.code : 'no language'})`);
  // The player chooses English on the settings card; after a reload that choice wins.
  const chosen = await runPage(browser, ['--fixed-dt', DT, '--panel', 'SettingPanel',
                                         '--quit-after', '3'], {script: 'choose-language.script', page});
  const switched = chosen.events.filter((e) => e.event === 'language').map((e) => e.code);
  const reloaded = await runPage(browser, [], {viewport, page, until: async () => {}});
  const after = await waitFor(reloaded.events, (e) => e.event === 'language', 10);
  check(JSON.stringify(switched) === '["de","en"]' && after !== null && after.code === 'en',
        `the player's choice wins over the browser's language after a reload (${switched} then ` +
        `${after ? after.code : 'none'})`);
  await browser.close();
}

async function offline(browser) {
  const page = await browser.newPage();
  await page.setViewport({width: 180, height: 320});
  await page.goto(site);
  await page.evaluate(() => navigator.serviceWorker.ready);
  process.kill(Number(stopServer));
  await sleep(300);
  const down = await page.evaluate(async (url) => {
    try { await fetch(url + 'not-cached', {cache: 'no-store'}); return false; } catch (e) { return true; }
  }, site);
  check(down, 'the server is stopped');
  await page.close();
  // Played by hand: an input script would be one more file to fetch.
  const viewport = {width: 390, height: 844};
  const {page: again, events} = await runPage(browser, ['--seed', '12'],
                                              {offline: true, viewport, until: async () => {}});
  const home = await opened(events, 'HomePanel', 10);
  if (home !== null) {
    await tapAt(again, viewport, 540, 900, true);
    await opened(events, 'ModesPanel', 5);
    await sleep(800);
    await tapAt(again, viewport, 540, 1260, true);
    if (await waitFor(events, (e) => e.event === 'game_started', 15) !== null)
      await tapAt(again, viewport, 540, 900, true);
  }
  check(home !== null && await waitFor(events, (e) => e.event === 'tap', 5) !== null,
        'with the server stopped the page loads and a timed game is played');
  await again.close();
}

async function main() {
  fs.mkdirSync(outDir, {recursive: true});
  const browser = await launch();
  for (const mode of ['timed', 'survival', 'kids'])
    await sameEventsAsNative(browser, mode);
  await screenshotsMatchNative(browser);
  await playByHand(browser);
  await fullScreenOnRequest(browser);
  await germanBrowser();
  await offline(browser);
  await browser.close();
  console.log(failures.length === 0 ? 'all browser tests passed' : `${failures.length} failed`);
  process.exit(failures.length === 0 ? 0 : 1);
}

main().catch((e) => { console.error(e); process.exit(1); });
