// The web page in headless Chromium, played by keys and compared with native
// runs of the same keys:
//   node tests/web/web_test.js --site build-web --pictures triven_script_pictures
//        --scripts tests/web/scripts [--chromium chromium] [--only NAME] [--keep DIR]
//
// For every key script (key_script.h): triven_script_pictures plays it
// natively; the page, served from 127.0.0.1 in a browser context of its own
// (session.js) with its clock fixed at the scripted front-end's, gets the
// same keys as key events (an input method's text through the DevTools' IME
// commands, a new start through the button, reloads, a closed and reopened
// tab, a closed tab whose race is resumed at the next load). At every picture step and at the end the canvas's pixels must equal
// the native picture, the bells the native beeps, the cursor mark the native
// cursor (hidden while the editor polls and after an end), the page's ESC
// shown only on a phone where the program takes Escape, and the logs in
// the browser's storage the native log files byte for byte. At the first
// picture and at the end the PNG button's file must be the screenshot F12
// saves natively (name, 4-bit palette, pixels); at the end the log is also
// downloaded through its button and must equal the native one, the list
// must show the page's words in the browser's language, and the logs are
// deleted through their buttons and must stay gone after a reload.
//
// One whole race is played again on a phone (390 × 844, touch: a tap for the
// keyboard, its text as an on-screen keyboard commits it, the page's ESC),
// the focus kept on the key field throughout. Then page_checks.js: the
// layout at five sizes, a race read through the accessibility tree as a
// screen reader reads it (screen_reader.js), the page reloaded offline and
// replaced by a new build, the server on a port in use. Last, a race running in one tab must
// not be offered for resuming in another, until the first tab is closed;
// then tab_checks.js: two tabs at once, and a full storage.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Chromium, delay } = require('./chromium');
const { decodePng, encodePng } = require('./png');
const { Session, kDevices } = require('./session');
const { checkLayouts, checkOffline, checkServerPort } = require('./page_checks');
const { checkScreenReader } = require('./screen_reader');
const { checkTabs } = require('./tab_checks');
const { serve } = require('../../scripts/serve');

const kWidth = 640, kHeight = 400;

function parseArguments(argv) {
  const options = { chromium: process.env.CHROMIUM || 'chromium' };
  for (let i = 0; i < argv.length; i += 2) {
    const name = argv[i].replace(/^--/, '');
    if (!['site', 'pictures', 'scripts', 'chromium', 'only', 'keep'].includes(name) ||
        argv[i + 1] === undefined)
      throw new Error(`unknown argument ${argv[i]}`);
    options[name] = argv[i + 1];
  }
  for (const needed of ['site', 'pictures', 'scripts'])
    if (!options[needed]) throw new Error(`--${needed} is missing`);
  return options;
}

// The steps of a key script, as the page is to be given them.
function parseScript(text) {
  const steps = [];
  text.split('\n').forEach((raw, index) => {
    const line = raw.replace(/\r$/, '');
    if (line === '' || line.startsWith('#')) return;
    const space = line.indexOf(' ');
    const word = space < 0 ? line : line.slice(0, space);
    const rest = space < 0 ? '' : line.slice(space + 1);
    if (['type', 'line', 'ime', 'key', 'picture', 'log'].includes(word)) steps.push({ word, rest });
    else if (['restart', 'reload', 'reopen', 'resume'].includes(word)) steps.push({ word });
    else throw new Error(`script line ${index + 1}: ${line}`);
  });
  steps.push({ word: 'picture', rest: 'end' });
  return steps;
}

function firstDifference(actual, expected) {
  for (let i = 0; i < expected.length; i += 4) {
    if (actual[i] !== expected[i] || actual[i + 1] !== expected[i + 1] ||
        actual[i + 2] !== expected[i + 2] || actual[i + 3] !== expected[i + 3]) {
      const p = i / 4;
      return `pixel (${p % kWidth}, ${Math.floor(p / kWidth)}) is ` +
             `${[...actual.subarray(i, i + 4)]}, natively ${[...expected.subarray(i, i + 4)]}`;
    }
  }
  return null;
}

function nativeLogs(directory) {
  const logs = {};
  for (const name of fs.readdirSync(directory).sort())
    logs[name] = fs.readFileSync(path.join(directory, name));
  return logs;
}

function bytesDiffer(name, actual, expected) {
  let at = 0;
  while (at < actual.length && at < expected.length && actual[at] === expected[at]) ++at;
  const around = (b) => b.subarray(Math.max(0, at - 8), at + 8).toString('hex');
  return `${name} differs from byte ${at} on: ${actual.length} bytes, natively ` +
         `${expected.length}; there ${around(actual)}, natively ${around(expected)}`;
}

function compareLogs(actual, expected) {
  const problems = [];
  const names = [...new Set([...Object.keys(actual), ...Object.keys(expected)])].sort();
  for (const name of names) {
    if (!actual[name]) problems.push(`${name} is missing in the browser`);
    else if (!expected[name]) problems.push(`${name} is in the browser but not native`);
    else if (!actual[name].equals(expected[name])) problems.push(bytesDiffer(name, actual[name], expected[name]));
  }
  return problems;
}

// The page's own words for the log list and the PNG button, as a user of
// each language reads them.
const kWords = {
  en: { bytes: ' bytes', download: 'Download', remove: 'Delete', savePng: 'Save the screen as PNG' },
  ja: { bytes: ' バイト', download: 'ダウンロード', remove: '削除', savePng: '画面を PNG で保存' },
};

// The PNG the page's button saves against the screenshot F12 saves natively
// of the same screen (in `f12`): the same name, a 4-bit palette file with the
// same palette, the same pixels.
async function comparePng(session, f12) {
  const [nativeName] = fs.readdirSync(f12);
  const nativePng = decodePng(fs.readFileSync(path.join(f12, nativeName)));
  const png = await session.download('#save-png');
  if (png.name !== nativeName) return [`the PNG is named ${png.name}, natively ${nativeName}`];
  const picture = decodePng(png.bytes);
  if (picture.width !== kWidth || picture.height !== kHeight || picture.depth !== 4 || picture.colour !== 3)
    return [`the PNG is ${picture.width} × ${picture.height}, ${picture.depth} bits, colour type ${picture.colour}`];
  const problems = [];
  if (!picture.palette.equals(nativePng.palette)) problems.push('the PNG\'s palette differs from the native one');
  if (!picture.indices.equals(nativePng.indices)) {
    const at = picture.indices.findIndex((v, i) => v !== nativePng.indices[i]);
    problems.push(`the PNG's pixel (${at % kWidth}, ${Math.floor(at / kWidth)}) is colour ` +
                  `${picture.indices[at]}, natively ${nativePng.indices[at]}`);
  }
  return problems;
}

async function runScript(browser, url, options, scriptFile, work, device = 'desktop') {
  const name = path.basename(scriptFile, '.keys') + (device === 'desktop' ? '' : ` (${device})`);
  const native = path.join(work, name.replace(/[ ()]/g, '_'));
  execFileSync(options.pictures, [scriptFile, native], { stdio: 'inherit' });
  const states = {};
  for (const line of fs.readFileSync(path.join(native, 'states.txt'), 'utf8').trim().split('\n')) {
    const [picture, beeps, cursor, escape] = line.split(' ');
    states[picture] = { beeps: Number(beeps), cursor, escape: escape === '1' };
  }
  const steps = parseScript(fs.readFileSync(scriptFile, 'utf8'));
  const downloads = native + '-downloads';
  fs.mkdirSync(downloads, { recursive: true });
  const session = new Session(browser, url, downloads, kDevices[device]);
  const words = kWords[kDevices[device].language.slice(0, 2)];
  const existing = {};
  for (const s of steps.filter((s) => s.word === 'log')) {
    const at = s.rest.indexOf(' ');
    existing[s.rest.slice(0, at)] = Buffer.from(
        s.rest.slice(at + 1).replace(/\\x([0-9a-fA-F]{2})/g,
                                     (_, hex) => String.fromCharCode(parseInt(hex, 16))), 'latin1');
  }
  await session.open(existing);
  const problems = [];
  let checked = 0;
  try {
    for (const s of steps) {
      if (s.word === 'log') continue;
      if (s.word !== 'picture') {
        await session.step(s);
        continue;
      }
      await session.idle();
      const where = `${name}, at ${s.rest}`;
      const expected = fs.readFileSync(path.join(native, s.rest + '.rgba'));
      const actual = await session.canvasPixels();
      const difference = firstDifference(actual, expected);
      if (difference) {
        fs.writeFileSync(path.join(work, `${name}-${s.rest}-page.png`), encodePng(kWidth, kHeight, actual));
        fs.writeFileSync(path.join(work, `${name}-${s.rest}-native.png`), encodePng(kWidth, kHeight, expected));
        problems.push(`${where}: ${difference} (pictures in ${work})`);
      }
      const bells = await session.page.evaluate('trivenPage.beeps');
      const state = states[s.rest];
      if (bells !== state.beeps) problems.push(`${where}: ${bells} bells, natively ${state.beeps} beeps`);
      const cursor = await session.cursorMark();
      if (cursor !== state.cursor) problems.push(`${where}: the cursor mark is ${cursor}, natively ${state.cursor}`);
      // The page's ESC shows on a touch screen where the program says
      // Escape leaves what it asks (the correction editor), nowhere else.
      const escape = await session.page.evaluate('!document.getElementById("escape").hidden');
      if (escape !== (session.device.touch && state.escape))
        problems.push(`${where}: the page's ESC ${escape ? 'shows' : 'is hidden'}`);
      const logs = nativeLogs(path.join(native, s.rest));
      for (const p of compareLogs(await session.storedLogs(), logs)) problems.push(`${where}: ${p}`);
      // A phone keeps its keyboard: the key field keeps the focus.
      const focused = await session.page.evaluate('document.activeElement && document.activeElement.id');
      if (session.device.touch && focused !== 'keys' && !(s.rest === 'end' && focused === 'again'))
        problems.push(`${where}: the focus is on ${focused}, not the key field`);
      // The screen as F12 saves it, from the button, while the program
      // waits (the first picture) and after its end.
      if (checked === 0 || s.rest === 'end')
        for (const p of await comparePng(session, path.join(native, s.rest + '.f12'))) problems.push(`${where}: ${p}`);
      ++checked;
      if (s.rest !== 'end') continue;

      // The page's words, in the browser's language.
      const shown = await session.page.evaluate(`JSON.stringify({
        sizes: [...document.querySelectorAll('#log-list .size')].map((e) => e.textContent),
        downloads: [...document.querySelectorAll('#log-list .download')].map((e) => e.textContent),
        removes: [...document.querySelectorAll('#log-list .delete')].map((e) => e.textContent),
        savePng: document.getElementById('save-png').textContent })`);
      const expectedWords = JSON.stringify({
        sizes: Object.values(logs).map((b) => b.length + words.bytes),
        downloads: Object.keys(logs).map(() => words.download),
        removes: Object.keys(logs).map(() => words.remove),
        savePng: words.savePng });
      if (shown !== expectedWords) problems.push(`${where}: the page's words are ${shown}, not ${expectedWords}`);

      // What the buttons save.
      for (const log of Object.keys(logs)) {
        const file = await session.download(`#log-list button.download[data-log="${log}"]`);
        if (file.name !== log) problems.push(`${where}: the log downloads as ${file.name}`);
        if (!file.bytes.equals(logs[log]))
          problems.push(`${where}: the download: ${bytesDiffer(log, file.bytes, logs[log])}`);
      }

      // Each log's delete button (its question answered yes) takes it out of
      // the list and the storage, for good.
      for (const log of Object.keys(logs)) await session.click(`#log-list button.delete[data-log="${log}"]`);
      await session.step({ word: 'reload' });
      const left = Object.keys(await session.storedLogs());
      const listed = await session.page.evaluate('document.querySelectorAll("#log-list li").length');
      if (left.length || listed) problems.push(`${where}: after deleting, ${left.join(', ')} stay, ${listed} listed`);
    }
    for (const e of session.page.errors) problems.push(`${name}: the page reported: ${e}`);
  } finally {
    await session.close();
  }
  return { name, checked, problems };
}

// A race still running in another tab is never offered; once that tab is
// closed, the next load offers it.
async function runningTabIsNotOffered(browser, url, work) {
  const session = new Session(browser, url, work);
  const problems = [];
  await session.open({});
  try {
    await session.typeCharacters('n');
    await session.idle();
    const running = session.page;
    await session.openPage();
    await delay(500);
    if (!(await session.page.evaluate('document.getElementById("resume").hidden')))
      problems.push('a race running in another tab is offered');
    await session.browser.send('Target.closeTarget', { targetId: running.targetId });
    await session.step({ word: 'reload' });
    await session.page.waitFor('!document.getElementById("resume").hidden', 20000,
                               'the offer once the other tab is closed')
        .catch(() => problems.push('the race of a closed tab is not offered'));
  } finally {
    await session.close();
  }
  return { name: 'running-tab', problems,
           summary: 'a race running in another tab is not offered; once closed, it is' };
}

async function main() {
  const options = parseArguments(process.argv.slice(2));
  const work = options.keep ? path.resolve(options.keep)
                            : fs.mkdtempSync(path.join(os.tmpdir(), 'triven-web-test-'));
  fs.mkdirSync(work, { recursive: true });
  const scripts = fs.readdirSync(options.scripts).filter((f) => f.endsWith('.keys')).sort()
                      .filter((f) => !options.only || f === options.only + '.keys');
  if (!scripts.length) throw new Error('no key scripts');
  const server = await serve(options.site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await Chromium.launch({ executable: options.chromium });
  let failed = 0;
  const report = (r, ok) => {
    if (r.problems.length) {
      ++failed;
      console.log(`FAIL ${r.name}`);
      for (const p of r.problems) console.log(`  ${p}`);
    } else {
      console.log(`ok   ${r.name}: ${ok(r)}`);
    }
  };
  const played = (r) => `${r.checked} pictures: pixels, bells, cursor, logs and PNG equal the native run`;
  try {
    for (const script of scripts)
      report(await runScript(browser, url, options, path.join(options.scripts, script), work), played);
    // A whole race on a phone: taps, the on-screen keyboard's text, the
    // page's ESC.
    const phoneScript = 'regular-race-with-correction.keys';
    if (scripts.includes(phoneScript))
      report(await runScript(browser, url, options, path.join(options.scripts, phoneScript), work, 'phone'), played);
    if (!options.only) {
      report(await checkLayouts(browser, url), (r) => r.summary);
      report(await checkScreenReader(browser, url, options, work), (r) => r.summary);
      report(await checkOffline(browser, options.site, work, options.pictures), (r) => r.summary);
      report(await checkServerPort(options.site), (r) => r.summary);
      report(await runningTabIsNotOffered(browser, url, work), (r) => r.summary);
      for (const r of await checkTabs(browser, url, options, work)) report(r, (x) => x.summary);
    }
  } finally {
    await browser.close();
    server.close();
  }
  if (!failed && !options.keep) fs.rmSync(work, { recursive: true, force: true });
  process.exit(failed ? 1 : 0);
}

main().catch((e) => {
  console.error(`web_test: ${e.stack || e}`);
  process.exit(1);
});
