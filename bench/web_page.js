// The web page's figures, in headless Chromium:
//   node bench/web_page.js SITE [--smoke]
// the size of the program (wasm and the site's other files, raw and
// gzipped), the time from navigation to the first frame in a fresh profile
// and on a reload (the site then kept by the service worker), the page's
// processor time while it waits
// for a key (at a question and in the correction editor), and the time from
// a key to its frame. Times are medians; --smoke measures each once, briefly.
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { Chromium, delay } = require('../tests/web/chromium');
const { serve } = require('../scripts/serve');

const site = process.argv[2];
const smoke = process.argv.includes('--smoke');
if (!site) {
  console.error('usage: node bench/web_page.js SITE [--smoke]');
  process.exit(2);
}

// Times of each key and of the frame that follows it, measured in the page:
// the key when its keydown reaches the page, the frame when putImageData has
// drawn it and when the next animation frame (the paint) begins.
const kProbe = `(() => {
  window.__keyAt = 0;
  window.__keyToFrame = [];
  addEventListener('keydown', () => { __keyAt = performance.now(); }, true);
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function () {
    put.apply(this, arguments);
    if (!__keyAt) return;
    const key = __keyAt, drawn = performance.now();
    __keyAt = 0;
    requestAnimationFrame((t) => __keyToFrame.push([drawn - key, Math.max(t, drawn) - key]));
  };
})();`;

function row(label, value) { console.log(`${label.padEnd(46)} ${value}`); }

function median(values) {
  const v = values.slice().sort((a, b) => a - b);
  return v.length ? v[Math.floor(v.length / 2)] : NaN;
}

// The wasm, then every other file of the site, their sum, and the whole site's.
function sizes() {
  const out = [];
  const others = fs.readdirSync(site).filter((n) => n !== 'triven-web.wasm').sort();
  let raw = 0, gz = 0, wasmRaw = 0, wasmGz = 0;
  for (const name of ['triven-web.wasm', ...others]) {
    const bytes = fs.readFileSync(path.join(site, name));
    const packed = zlib.gzipSync(bytes, { level: 9 }).length;
    out.push([name, bytes.length, packed]);
    if (name !== 'triven-web.wasm') {
      raw += bytes.length;
      gz += packed;
    } else {
      wasmRaw = bytes.length;
      wasmGz = packed;
    }
  }
  out.push(['the files but the wasm', raw, gz]);
  // The aim: under 250 000 bytes gzipped in all.
  out.push(['the whole site', raw + wasmRaw, gz + wasmGz]);
  return out;
}

async function newPage(browser, url, browserContextId) {
  const page = await browser.newPage(1400, 950, browserContextId);
  await page.send('Page.addScriptToEvaluateOnNewDocument', { source: kProbe });
  await page.send('Performance.enable');
  await page.navigate(url);
  await page.waitFor('window.trivenPage && trivenPage.readyAt !== null && trivenPage.idle()');
  return page;
}

async function typeKeys(page, text) {
  for (const ch of text) {
    if (ch === '\r')
      await page.send('Input.dispatchKeyEvent', {
        type: 'keyDown', key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r',
      });
    else await page.send('Input.dispatchKeyEvent', { type: 'keyDown', key: ch, text: ch });
    await page.waitFor('trivenPage.idle()');
  }
}

// The renderer's processor time (s) and the page's main-thread task time
// (s): two views of what the page costs.
async function costs(browser, page) {
  const { processInfo } = await browser.send('SystemInfo.getProcessInfo');
  const renderer = processInfo.filter((p) => p.type === 'renderer')
                       .reduce((sum, p) => sum + p.cpuTime, 0);
  const { metrics } = await page.send('Performance.getMetrics');
  const task = metrics.find((m) => m.name === 'TaskDuration').value;
  return { renderer, task };
}

// What waiting costs over `seconds`, and the frames the program drew
// meanwhile (none, unless it polls).
async function idleCost(browser, page, seconds) {
  const frames = () => page.evaluate('window.trivenPage ? trivenPage.frames : 0');
  const before = await costs(browser, page), framesBefore = await frames();
  await delay(seconds * 1000);
  const after = await costs(browser, page), framesAfter = await frames();
  return { renderer: (after.renderer - before.renderer) * 1000,
           task: (after.task - before.task) * 1000, frames: framesAfter - framesBefore };
}

// The benchmark race's keys up to the waiting correction editor
// (bench/race_script.h), with RETURN as '\r'.
function raceUpToEditor() {
  let keys = 'ny yy18\r1\r11\r3\r3\r1\r3\r';
  keys += '485052545658606264495153555759616365';
  keys += 'abcdeabcdeabcdeabcedcbaedcbaedcbaedcabcdeeeeeeccccddddabcabcabcabcabcabc' +
          'eeeeeaaaaabbbbbcccabcdeabcdeabcdeabcaaaaabbbbbcccccdddedcbaedcbaedcbaedc' +
          'abcabcabcabcabcabc';
  return keys + 'y';
}

async function main() {
  const server = await serve(site, 0);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await Chromium.launch();
  const loads = smoke ? 1 : 9;
  const idleSeconds = smoke ? 1 : 20;
  // Time for the browser's own work after a load or a burst of keys (its
  // collection of garbage comes some seconds later) before a wait is measured.
  const settle = smoke ? 200 : 10000;
  try {
    console.log(`web page figures (headless Chromium, ${site})`);
    for (const [name, raw, gz] of sizes())
      row(`  ${name}`, `${String(raw).padStart(9)} bytes, gzipped ${gz}`);

    // Each load in a profile of its own, as a new visitor's; then a reload,
    // the site kept by the service worker.
    const ready = [], reloaded = [];
    for (let i = 0; i < loads; ++i) {
      const { browserContextId } = await browser.send('Target.createBrowserContext');
      const page = await newPage(browser, url, browserContextId);
      ready.push(await page.evaluate('trivenPage.readyAt'));
      await page.waitFor('navigator.serviceWorker.controller');
      await page.evaluate(`new Promise((resolve) => {
        const kept = () => caches.keys().then((n) => n.length ? caches.open(n[0]).then((c) => c.keys()) : [])
                                         .then((k) => (k.length >= 9 ? resolve() : setTimeout(kept, 50)));
        kept();
      })`);
      await page.reload(false);
      await page.waitFor('window.trivenPage && trivenPage.readyAt !== null && trivenPage.idle()');
      reloaded.push(await page.evaluate('trivenPage.readyAt'));
      await browser.send('Target.disposeBrowserContext', { browserContextId });
    }
    row(`navigation to the first frame, fresh profile (median of ${loads})`, `${median(ready).toFixed(1).padStart(9)} ms`);
    row(`  on a reload, from the service worker (median)`, `${median(reloaded).toFixed(1).padStart(9)} ms`);

    // What an empty page costs the same browser, for comparison.
    const blank = await browser.newPage(1400, 950);
    await blank.send('Performance.enable');
    await delay(settle);
    const empty = await idleCost(browser, blank, idleSeconds);
    await browser.send('Target.closeTarget', { targetId: blank.targetId });
    row('an empty page: renderer processor', `${empty.renderer.toFixed(0).padStart(9)} ms over ${idleSeconds} s`);
    row('  main-thread tasks', `${empty.task.toFixed(1).padStart(9)} ms over ${idleSeconds} s`);

    const page = await newPage(browser, url);
    await delay(settle);
    const atQuestion = await idleCost(browser, page, idleSeconds);
    row('waiting at a question: renderer processor', `${atQuestion.renderer.toFixed(0).padStart(9)} ms over ${idleSeconds} s`);
    row('  main-thread tasks', `${atQuestion.task.toFixed(1).padStart(9)} ms over ${idleSeconds} s`);
    row('  frames drawn', `${String(atQuestion.frames).padStart(9)}`);

    await page.evaluate('__keyToFrame.length = 0');
    await typeKeys(page, raceUpToEditor());
    const samples = await page.evaluate('__keyToFrame');
    await delay(settle);
    const inEditor = await idleCost(browser, page, idleSeconds);
    row('waiting in the correction editor: renderer', `${inEditor.renderer.toFixed(0).padStart(9)} ms over ${idleSeconds} s`);
    row('  main-thread tasks', `${inEditor.task.toFixed(1).padStart(9)} ms over ${idleSeconds} s`);
    row('  frames drawn', `${String(inEditor.frames).padStart(9)}`);
    const drawn = samples.map((s) => s[0]), painted = samples.map((s) => s[1]);
    row(`key to drawn frame (median of ${samples.length} keys)`, `${median(drawn).toFixed(2).padStart(9)} ms, longest ${Math.max(...drawn).toFixed(2)} ms`);
    row('key to the next paint (median)', `${median(painted).toFixed(2).padStart(9)} ms, longest ${Math.max(...painted).toFixed(2)} ms`);
    if (page.errors.length) throw new Error('the page reported: ' + page.errors.join('; '));
  } finally {
    await browser.close();
    server.close();
  }
}

main().catch((e) => {
  console.error(`web_page: ${e.stack || e}`);
  process.exit(1);
});
