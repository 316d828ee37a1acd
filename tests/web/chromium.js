// Headless Chromium driven through the DevTools protocol over
// --remote-debugging-pipe (fd 3 to the browser, fd 4 from it, messages
// ended by NUL), with node's built-ins only.
'use strict';
const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

class Chromium {
  // Starts the browser with a fresh profile. `executable` defaults to
  // $CHROMIUM or chromium.
  static async launch({ executable } = {}) {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'triven-chromium-'));
    const args = [
      '--headless',
      '--disable-gpu',
      '--no-first-run',
      '--no-default-browser-check',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--disable-quic',
      '--disable-features=Translate,MediaRouter,OptimizationHints',
      '--autoplay-policy=no-user-gesture-required',
      '--mute-audio',
      `--user-data-dir=${profile}`,
      '--remote-debugging-pipe',
      'about:blank',
    ];
    // The sandbox needs an unprivileged user; as root it cannot start.
    if (process.getuid && process.getuid() === 0) args.unshift('--no-sandbox');
    // A process group of its own, so that close() can end its helper
    // processes too, which may outlive it and write into the profile.
    // Its home and temporary folder are the profile too: the crash reports'
    // folder and the sound server's cookie would go to the user's ~/.config
    // otherwise, its shared memory and the sound client's folder to /tmp.
    const child = spawn(executable || process.env.CHROMIUM || 'chromium', args, {
      stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'],
      detached: true,
      env: {
        ...process.env,
        HOME: profile,
        TMPDIR: profile,
        XDG_CONFIG_HOME: path.join(profile, '.config'),
        XDG_CACHE_HOME: path.join(profile, '.cache'),
      },
    });
    const endGroup = () => {
      try {
        process.kill(-child.pid, 'SIGKILL');
      } catch (e) {
        // gone already
      }
    };
    process.on('exit', endGroup);
    const browser = new Chromium(child, profile);
    await browser.send('Target.getTargets');  // the pipe answers: the browser is up
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    this.exited = false;
    let buffered = '';
    child.stdio[4].on('data', (chunk) => {
      buffered += chunk.toString('utf8');
      let end;
      while ((end = buffered.indexOf('\0')) >= 0) {
        const message = JSON.parse(buffered.slice(0, end));
        buffered = buffered.slice(end + 1);
        this.dispatch(message);
      }
    });
    child.stderr.on('data', (chunk) => {
      this.stderr = (this.stderr + chunk.toString()).slice(-4000);
    });
    child.on('exit', () => {
      this.exited = true;
      for (const { reject } of this.pending.values())
        reject(new Error('chromium exited: ' + this.stderr));
      this.pending.clear();
    });
  }

  dispatch(message) {
    if (message.id !== undefined) {
      const waiter = this.pending.get(message.id);
      if (!waiter) return;
      this.pending.delete(message.id);
      if (message.error) waiter.reject(new Error(`${waiter.method}: ${message.error.message}`));
      else waiter.resolve(message.result);
      return;
    }
    for (const listener of this.listeners.slice()) listener(message);
  }

  // One command; `sessionId` addresses a page attached with attach().
  send(method, params = {}, sessionId) {
    if (this.exited) return Promise.reject(new Error('chromium has exited: ' + this.stderr));
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // Calls `f(message)` for every event; returns the function that stops it.
  onEvent(f) {
    this.listeners.push(f);
    return () => {
      this.listeners = this.listeners.filter((g) => g !== f);
    };
  }

  // A new page (tab), attached; in the browser context given, or the
  // default one.
  async newPage(width = 800, height = 600, browserContextId = undefined) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', browserContextId });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    await page.send('Emulation.setDeviceMetricsOverride', {
      width, height, deviceScaleFactor: 1, mobile: false,
    });
    return page;
  }

  async close() {
    if (!this.exited) {
      try {
        await Promise.race([this.send('Browser.close'), delay(3000)]);
      } catch (e) {
        // gone already
      }
      if (!this.exited) this.child.kill('SIGKILL');
    }
    await new Promise((resolve) => (this.exited ? resolve() : this.child.on('exit', resolve)));
    try {
      process.kill(-this.child.pid, 'SIGKILL');
    } catch (e) {
      // no helper left
    }
    await delay(100);
    try {
      fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch (e) {
      console.error(`chromium.js: the profile ${this.profile} stays: ${e.message}`);
    }
  }
}

class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.errors = [];
    browser.onEvent((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.exceptionThrown')
        this.errors.push(m.params.exceptionDetails.exception
                             ? m.params.exceptionDetails.exception.description
                             : m.params.exceptionDetails.text);
      if (m.method === 'Runtime.consoleAPICalled' && m.params.type === 'error')
        this.errors.push(m.params.args.map((a) => a.value || a.description).join(' '));
    });
  }

  send(method, params) { return this.browser.send(method, params, this.sessionId); }

  // The next event `method` of this page (and `test(params)`, if given).
  waitForEvent(method, test, timeoutMs = 15000) {
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        stop();
        reject(new Error(`no ${method} in ${timeoutMs} ms`));
      }, timeoutMs);
      const stop = this.browser.onEvent((m) => {
        if (m.sessionId !== this.sessionId || m.method !== method) return;
        if (test && !test(m.params)) return;
        clearTimeout(timer);
        stop();
        resolve(m.params);
      });
    });
  }

  async navigate(url) {
    const loaded = this.waitForEvent('Page.loadEventFired');
    await this.send('Page.navigate', { url });
    await loaded;
  }

  // A reload past the browser's caches, or (`ignoreCache` false) as the
  // reload button does, through the service worker.
  async reload(ignoreCache = true) {
    const loaded = this.waitForEvent('Page.loadEventFired');
    await this.send('Page.reload', { ignoreCache });
    await loaded;
  }

  // The value of a JavaScript expression (awaited when it is a Promise).
  async evaluate(expression) {
    const r = await this.send('Runtime.evaluate', {
      expression, awaitPromise: true, returnByValue: true,
    });
    if (r.exceptionDetails) {
      const e = r.exceptionDetails;
      throw new Error(`evaluate failed: ${e.exception ? e.exception.description : e.text}`);
    }
    return r.result.value;
  }

  // Polls a JavaScript condition until it is true.
  async waitFor(expression, timeoutMs = 15000, what = expression) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      if (await this.evaluate(`!!(${expression})`)) return;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await delay(20);
    }
  }

  async screenshot(file) {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    fs.writeFileSync(file, Buffer.from(data, 'base64'));
  }
}

function delay(ms) { return new Promise((resolve) => setTimeout(resolve, ms)); }

module.exports = { Chromium, Page, delay };
