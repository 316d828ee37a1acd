// The web page in headless Chromium, played by keys and compared with native
// runs of the same keys:
//   node tests/web/web_test.js --site build-web --pictures triven_script_pictures
//        --scripts tests/web/scripts [--chromium chromium] [--only NAME] [--keep DIR]
//
// For every key script (key_script.h): triven_script_pictures plays it
// natively; the page, served from 127.0.0.1 in a browser context of its own
// with its clock fixed at the scripted front-end's (1995-06-15 14:03:27),
// gets the same keys as key events (an input method's text through the
// DevTools' IME commands, a new start through the button, reloads, a closed
// and reopened tab, a closed tab whose race is resumed at the next load). At every picture step and at the end the canvas's
// pixels must equal the native picture, the bells the native beeps, the
// cursor mark the native cursor (hidden while the editor polls and after an
// end), and the logs in the browser's storage the native log files byte for
// byte. At the
// end the log is also downloaded through its button and the screen saved
// through the PNG button; both files must equal the native ones; then the
// logs are deleted through their buttons and must stay gone after a reload.
// Last, a race running in one tab must not be offered for resuming in
// another, until the first tab is closed.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Chromium, delay } = require('./chromium');
const { decodePng, encodePng } = require('./png');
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

// The page's clock stands still at the scripted front-end's time.
const kFixedClock = `(() => {
  const fixed = new Date(1995, 5, 15, 14, 3, 27).getTime();
  const RealDate = Date;
  class FixedDate extends RealDate {
    constructor(...args) { if (args.length) super(...args); else super(fixed); }
    static now() { return fixed; }
  }
  window.Date = FixedDate;
})();`;

const kKeys = {
  RETURN: { type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' },
  ESC: { type: 'rawKeyDown', key: 'Escape', code: 'Escape', windowsVirtualKeyCode: 27 },
  BS: { type: 'rawKeyDown', key: 'Backspace', code: 'Backspace', windowsVirtualKeyCode: 8 },
  BREAK: { type: 'rawKeyDown', key: 'c', code: 'KeyC', windowsVirtualKeyCode: 67, modifiers: 2 },
  OTHER: { type: 'rawKeyDown', key: 'ArrowDown', code: 'ArrowDown', windowsVirtualKeyCode: 40 },
};

class Session {
  constructor(browser, url, downloads) {
    this.browser = browser;
    this.url = url;
    this.downloads = downloads;
  }

  // `logs`: { name: Buffer } already in the browser's storage when the page
  // first starts.
  async open(logs) {
    const { browserContextId } = await this.browser.send('Target.createBrowserContext');
    this.context = browserContextId;
    await this.browser.send('Browser.setDownloadBehavior', {
      behavior: 'allow', browserContextId, downloadPath: this.downloads, eventsEnabled: true,
    });
    await this.openPage();
    if (!Object.keys(logs).length) return;
    for (const [name, bytes] of Object.entries(logs))
      await this.page.evaluate(`localStorage.setItem(${JSON.stringify('triven-log:' + name)}, ` +
                               `${JSON.stringify(bytes.toString('latin1'))})`);
    await this.step({ word: 'reload' });
  }

  async openPage() {
    const { targetId } = await this.browser.send('Target.createTarget', {
      url: 'about:blank', browserContextId: this.context,
    });
    const { sessionId } = await this.browser.send('Target.attachToTarget', {
      targetId, flatten: true,
    });
    const { Page } = require('./chromium');
    this.page = new Page(this.browser, sessionId, targetId);
    await this.page.send('Page.enable');
    await this.page.send('Runtime.enable');
    await this.page.send('Emulation.setDeviceMetricsOverride', {
      width: 1400, height: 950, deviceScaleFactor: 1, mobile: false,
    });
    await this.page.send('Page.addScriptToEvaluateOnNewDocument', { source: kFixedClock });
    // The log's delete button asks first: yes.
    this.page.browser.onEvent((m) => {
      if (m.sessionId === sessionId && m.method === 'Page.javascriptDialogOpening')
        this.page.send('Page.handleJavaScriptDialog', { accept: true }).catch(() => {});
    });
    await this.page.navigate(this.url);
    await this.ready();
  }

  async ready() {
    await this.page.waitFor('window.trivenPage && trivenPage.readyAt !== null', 20000,
                            'the first frame');
    await this.idle();
  }

  async close() {
    await this.browser.send('Target.disposeBrowserContext', { browserContextId: this.context });
  }

  idle() { return this.page.waitFor('trivenPage.idle()', 20000, 'the page to wait for a key'); }

  async key(params) {
    await this.page.send('Input.dispatchKeyEvent', params);
    await this.page.send('Input.dispatchKeyEvent', {
      type: 'keyUp', key: params.key, code: params.code,
      windowsVirtualKeyCode: params.windowsVirtualKeyCode, modifiers: params.modifiers || 0,
    });
  }

  async typeCharacters(text) {
    for (const ch of text) await this.key({ type: 'keyDown', key: ch, text: ch, unmodifiedText: ch });
  }

  async click(selector) {
    const box = await this.page.evaluate(`(() => {
      const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    })()`);
    for (const type of ['mousePressed', 'mouseReleased'])
      await this.page.send('Input.dispatchMouseEvent', {
        type, x: box.x, y: box.y, button: 'left', clickCount: 1,
      });
  }

  async step(s) {
    switch (s.word) {
      case 'type':
        return this.typeCharacters(s.rest);
      case 'line':
        await this.typeCharacters(s.rest);
        return this.key(kKeys.RETURN);
      case 'ime':
        await this.page.send('Input.imeSetComposition', {
          text: s.rest, selectionStart: s.rest.length, selectionEnd: s.rest.length,
        });
        return this.page.send('Input.insertText', { text: s.rest });
      case 'key':
        return this.key(kKeys[s.rest]);
      case 'restart':
        await this.page.waitFor('trivenPage.ended && !document.getElementById("again").hidden',
                                20000, 'the button for a new start');
        await this.click('#again');
        return this.idle();
      case 'reload':
        await this.page.reload();
        return this.ready();
      case 'reopen':
        await this.browser.send('Target.closeTarget', { targetId: this.page.targetId });
        return this.openPage();
      case 'resume':
        // The tab closed; at the next load the lost race is offered.
        await this.browser.send('Target.closeTarget', { targetId: this.page.targetId });
        await this.openPage();
        await this.page.waitFor('!document.getElementById("resume").hidden', 20000,
                                'the offer to resume');
        await this.click('#resume');
        await this.page.waitFor('document.getElementById("resume").hidden', 20000,
                                'the offer taken');
        return this.idle();
    }
    throw new Error(`no step ${s.word}`);
  }

  // Where the cursor mark shows over the screen: "ROW,COLUMN" of the text
  // cell it underlines, or "hidden".
  cursorMark() {
    return this.page.evaluate(`(() => {
      const mark = document.getElementById('cursor');
      if (mark.hidden) return 'hidden';
      const screen = document.getElementById('screen').getBoundingClientRect();
      const r = mark.getBoundingClientRect(), scale = screen.width / 640;
      const column = Math.round((r.left - screen.left) / scale / 8) + 1;
      const row = Math.floor((r.top - screen.top) / scale / 16) + 1;
      return row + ',' + column;
    })()`);
  }

  async canvasPixels() {
    const base64 = await this.page.evaluate(`(() => {
      const c = document.getElementById('screen');
      const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
      let s = '';
      for (let i = 0; i < d.length; i += 0x8000) s += String.fromCharCode.apply(null, d.subarray(i, i + 0x8000));
      return btoa(s);
    })()`);
    return Buffer.from(base64, 'base64');
  }

  // { name: Buffer } of the logs in the browser's storage.
  async storedLogs() {
    const logs = await this.page.evaluate(`(() => {
      const store = Module.logStore, out = {};
      for (const log of store.list()) {
        const b = store.bytes(log.name);
        let s = '';
        for (let i = 0; i < b.length; ++i) s += String.fromCharCode(b[i]);
        out[log.name] = btoa(s);
      }
      return out;
    })()`);
    const result = {};
    for (const name of Object.keys(logs)) result[name] = Buffer.from(logs[name], 'base64');
    return result;
  }

  // Presses a button that downloads a file; returns the file's bytes.
  async download(selector) {
    const done = new Promise((resolve, reject) => {
      let guid = null;
      const timer = setTimeout(() => { stop(); reject(new Error(`no download from ${selector}`)); },
                               20000);
      const stop = this.browser.onEvent((m) => {
        if (m.method === 'Browser.downloadWillBegin') guid = m.params.guid;
        if (m.method === 'Browser.downloadProgress' && m.params.guid === guid &&
            m.params.state === 'completed') {
          clearTimeout(timer);
          stop();
          resolve(m.params.filePath);
        }
      });
    });
    await this.click(selector);
    const file = await done;
    const bytes = fs.readFileSync(file);
    fs.rmSync(file);
    return { name: path.basename(file), bytes };
  }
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

async function runScript(browser, url, options, scriptFile, work) {
  const name = path.basename(scriptFile, '.keys');
  const native = path.join(work, name);
  execFileSync(options.pictures, [scriptFile, native], { stdio: 'inherit' });
  const states = {};
  for (const line of fs.readFileSync(path.join(native, 'states.txt'), 'utf8').trim().split('\n')) {
    const [picture, beeps, cursor] = line.split(' ');
    states[picture] = { beeps: Number(beeps), cursor };
  }
  const steps = parseScript(fs.readFileSync(scriptFile, 'utf8'));
  const downloads = path.join(work, name + '-downloads');
  fs.mkdirSync(downloads, { recursive: true });
  const session = new Session(browser, url, downloads);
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
      const logs = nativeLogs(path.join(native, s.rest));
      for (const p of compareLogs(await session.storedLogs(), logs)) problems.push(`${where}: ${p}`);
      ++checked;
      if (s.rest !== 'end') continue;

      // What the buttons save.
      for (const log of Object.keys(logs)) {
        const file = await session.download(`#log-list button.download[data-log="${log}"]`);
        if (file.name !== log) problems.push(`${where}: the log downloads as ${file.name}`);
        if (!file.bytes.equals(logs[log]))
          problems.push(`${where}: the download: ${bytesDiffer(log, file.bytes, logs[log])}`);
      }
      const png = await session.download('#save-png');
      if (png.name !== 'triven-19950615-140327.png') problems.push(`${where}: the PNG is named ${png.name}`);
      const picture = decodePng(png.bytes);
      const pngDifference = picture.width === kWidth && picture.height === kHeight
                                ? firstDifference(picture.rgba, expected)
                                : `${picture.width} × ${picture.height}`;
      if (pngDifference) problems.push(`${where}: the saved PNG: ${pngDifference}`);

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
  return { name: 'running-tab', checked: 1, problems };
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
  try {
    const runs = scripts.map((script) => () =>
      runScript(browser, url, options, path.join(options.scripts, script), work));
    if (!options.only) runs.push(() => runningTabIsNotOffered(browser, url, work));
    for (const run of runs) {
      const r = await run();
      if (r.problems.length) {
        ++failed;
        console.log(`FAIL ${r.name}`);
        for (const p of r.problems) console.log(`  ${p}`);
      } else {
        console.log(r.name === 'running-tab'
                        ? `ok   ${r.name}: a race running in another tab is not offered; once closed, it is`
                        : `ok   ${r.name}: ${r.checked} pictures: pixels, bells, cursor and logs equal the native run`);
      }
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
