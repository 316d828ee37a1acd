// Checks of the page beyond the key scripts: where the screen and the
// controls lie on screens of every size, the page reloaded with the network
// off and then replaced by a new build, and the server's word when its port
// is taken.
'use strict';
const { execFileSync, spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { delay } = require('./chromium');
const { Session, kDevices } = require('./session');
const { serve } = require('../../scripts/serve');

// Polls an async check (a function giving a Promise) until it is true.
async function until(check, timeoutMs, what) {
  const end = Date.now() + timeoutMs;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await delay(50);
  }
}

// How many device pixels a picture pixel takes at each size: a fraction
// where the window is narrower than 640 CSS pixels (the screen fills its
// width), else the largest whole number that fits the window; `over`: the
// bar lies over the screen's 25th row, the rest of the page folded behind
// its button, as the bar has no room under the screen.
const kLayouts = [
  { device: 'phone', fills: true },
  { device: 'narrow', fills: true },
  { device: 'laptop', devicePixels: 2, over: true },
  { device: 'desktop', devicePixels: 2 },
  { device: 'large', devicePixels: 2 },
];

async function checkLayouts(browser, url) {
  const problems = [];
  for (const { device, fills, devicePixels, over } of kLayouts) {
    const d = kDevices[device];
    const where = `${device} (${d.width} × ${d.height}${d.touch ? ', touch' : ''})`;
    const session = new Session(browser, url, os.tmpdir(), d);
    await session.open({});
    try {
      const l = await session.page.evaluate(`(() => {
        const r = document.getElementById('screen').getBoundingClientRect();
        const outside = [...document.querySelectorAll('#bar, #logs, #help, button')]
          .filter((e) => !e.hidden && e.getBoundingClientRect().width > 0)
          .filter((e) => { const b = e.getBoundingClientRect(); return b.left < 0 || b.right > innerWidth + 0.5; })
          .map((e) => e.id || e.tagName);
        return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width,
                 height: r.height, innerWidth, innerHeight, ratio: devicePixelRatio,
                 pageWidth: document.documentElement.scrollWidth, outside,
                 escape: !document.getElementById('escape').hidden,
                 focused: document.activeElement && document.activeElement.id,
                 bar: document.getElementById('bar').getBoundingClientRect().toJSON(),
                 about: document.querySelector('#about summary').getBoundingClientRect().height > 0,
                 more: !document.getElementById('more').hidden };
      })()`);
      if (l.left < 0 || l.right > l.innerWidth + 0.5 || l.top < 0 || l.pageWidth > l.innerWidth)
        problems.push(`${where}: the screen lies from x ${l.left} to ${l.right}, y from ${l.top}, ` +
                      `on a page ${l.pageWidth} wide in a window ${l.innerWidth} wide`);
      if (Math.abs(l.width * 400 / 640 - l.height) > 0.5)
        problems.push(`${where}: the screen is ${l.width} × ${l.height}, not 640:400`);
      if (l.outside.length) problems.push(`${where}: ${l.outside.join(', ')} reach outside the window`);
      if (fills && Math.abs(l.width - l.innerWidth) > 0.5)
        problems.push(`${where}: the screen is ${l.width} wide in a window ${l.innerWidth} wide`);
      if (devicePixels && l.width * l.ratio !== 640 * devicePixels)
        problems.push(`${where}: the screen is ${l.width * l.ratio} device pixels wide, not ${640 * devicePixels}`);
      if (devicePixels && l.bottom > l.innerHeight)
        problems.push(`${where}: the screen's bottom, ${l.bottom}, is below the window's, ${l.innerHeight}`);
      // Escape means nothing at the first question, on any screen.
      if (l.escape) problems.push(`${where}: the page's ESC shows at the first question`);
      // The bar under the screen, or over its 25th row, which the program
      // leaves blank.
      const row25 = l.top + l.height * 24 / 25;
      if (over ? l.bar.top < row25 - 0.5 || l.bar.bottom > l.bottom + 0.5 : l.bar.top < l.bottom - 0.5)
        problems.push(`${where}: the bar lies from y ${l.bar.top} to ${l.bar.bottom}, the screen ` +
                      `from ${l.top} to ${l.bottom}, ${over ? 'not over its 25th row' : 'over it'}`);
      // The introduction: under the bar, or folded behind its button.
      if (over ? !l.more || l.about : !l.about || l.more)
        problems.push(`${where}: the introduction ${l.about ? 'shows' : 'is hidden'}, ` +
                      `the button for it ${l.more ? 'shows' : 'is hidden'}`);
      if (l.focused !== 'keys') problems.push(`${where}: the focus is on ${l.focused}, not the key field`);
    } finally {
      await session.close();
    }
  }
  return { name: 'the page on screens of every size', problems,
           summary: kLayouts.map((l) => `${kDevices[l.device].width} × ${kDevices[l.device].height}`).join(', ') +
                    ': the screen whole, filling a narrow window, at a whole scale in a wide one, ' +
                    'the bar under it or over its 25th row' };
}

function closeServer(server) {
  server.closeAllConnections();
  return new Promise((resolve) => server.close(resolve));
}

// The page once loaded, then reloaded with the network off (the server gone
// and the browser offline): it starts and takes keys, and the log is kept;
// then a new build on the server replaces every file the worker keeps.
async function checkOffline(browser, site, work, pictures) {
  const name = 'offline, and a new build';
  const problems = [];
  const copy = path.join(work, 'offline-site');
  fs.rmSync(copy, { recursive: true, force: true });
  fs.cpSync(site, copy, { recursive: true });
  const script = path.join(work, 'offline.keys');
  fs.writeFileSync(script, 'type n\ntype y\npicture log-opened\n');
  const native = path.join(work, 'offline');
  execFileSync(pictures, [script, native], { stdio: 'inherit' });

  let server = await serve(copy, 0);
  const port = server.address().port;
  const session = new Session(browser, `http://127.0.0.1:${port}/`, work, kDevices.desktop);
  await session.open({});
  const kept = () => session.page.evaluate(`caches.keys().then(async (names) => {
    const files = [];
    for (const n of names)
      for (const r of await (await caches.open(n)).keys()) files.push(new URL(r.url).pathname);
    return JSON.stringify({ names, files: files.sort() });
  })`).then(JSON.parse);
  try {
    await session.page.waitFor('navigator.serviceWorker.controller', 20000, 'the service worker');
    // Every file of the site but the worker, which the browser keeps itself.
    const site = ['/', ...fs.readdirSync(copy).filter((f) => f !== 'sw.js').map((f) => '/' + f)].sort();
    await until(async () => (await kept()).files.length >= site.length, 20000, 'the site to be kept');
    const first = await kept();
    if (first.names.length !== 1 || JSON.stringify(first.files) !== JSON.stringify(site))
      problems.push(`the worker keeps ${JSON.stringify(first)}, not the site's ${site.join(' ')}`);
    if (!(await session.page.evaluate('document.getElementById("update").hidden')))
      problems.push('the first load says a new build is there');

    await closeServer(server);
    await session.page.send('Network.enable');
    const network = (offline) => session.page.send('Network.emulateNetworkConditions', {
      offline, latency: 0, downloadThroughput: -1, uploadThroughput: -1,
    });
    await network(true);
    await session.page.reload(false);
    await session.ready();
    await session.typeCharacters('ny');
    await session.idle();
    const expected = fs.readFileSync(path.join(native, 'log-opened.rgba'));
    if (!(await session.canvasPixels()).equals(expected))
      problems.push('offline, the screen after n and y differs from the native one');
    const logs = Object.keys(await session.storedLogs());
    const nativeLogs = fs.readdirSync(path.join(native, 'log-opened'));
    if (JSON.stringify(logs) !== JSON.stringify(nativeLogs))
      problems.push(`offline, the browser keeps the logs ${logs.join(', ')}, natively ${nativeLogs.join(', ')}`);

    // The new build: another mark in the worker, another page.
    const worker = path.join(copy, 'sw.js');
    const oldCache = first.names[0];
    fs.writeFileSync(worker, fs.readFileSync(worker, 'utf8').replace(oldCache, oldCache + '-next'));
    const index = path.join(copy, 'index.html');
    fs.writeFileSync(index, fs.readFileSync(index, 'utf8')
                                .replace('<head>', '<head>\n<meta name="triven-build" content="next">'));
    server = await serve(copy, port);
    await network(false);
    await session.page.reload(false);
    await session.ready();
    await until(async () => {
      const k = await kept();
      return k.names.length === 1 && k.names[0] === oldCache + '-next' && k.files.length === site.length;
    }, 20000, 'the new build to replace the old');
    await session.page.waitFor('!document.getElementById("update").hidden', 20000,
                               'the page to say a new build is there');
    await session.page.reload(false);
    await session.ready();
    if (!(await session.page.evaluate('!!document.querySelector("meta[name=triven-build]")')))
      problems.push('after the new build was kept, a reload still shows the old page');
    for (const e of session.page.errors) problems.push(`the page reported: ${e}`);
  } finally {
    await session.close();
    await closeServer(server);
  }
  return { name, problems,
           summary: 'the site\'s files kept, a race begun offline, all replaced by a new build' };
}

// The server, on a port another program holds, says how to choose another.
async function checkServerPort(site) {
  const blocker = await serve(site, 0);
  const port = String(blocker.address().port);
  const r = spawnSync(process.execPath, [path.join(__dirname, '../../scripts/serve.js'), site, port],
                      { encoding: 'utf8', timeout: 20000 });
  await closeServer(blocker);
  const problems = [];
  if (r.status !== 1 || !r.stderr.includes(`port ${port}`) || !r.stderr.includes('TRIVEN_WEB_PORT'))
    problems.push(`on a port in use the server ends with ${r.status} and says: ${r.stderr}`);
  return { name: 'the server on a port in use', problems, summary: 'names TRIVEN_WEB_PORT' };
}

module.exports = { checkLayouts, checkOffline, checkServerPort };
