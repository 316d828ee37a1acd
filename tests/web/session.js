// A page of the web site in a browser context of its own, as a user would
// have it: a screen size (a desktop window, or a phone with touch), the
// browser's language, the page's clock fixed at the scripted front-end's
// (1995-06-15 14:03:27); the steps of a key script as key events, taps,
// text from an input method or an on-screen keyboard, buttons, reloads.
'use strict';
const fs = require('fs');
const path = require('path');
const { Page } = require('./chromium');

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
  ERASELINE: { type: 'rawKeyDown', key: 'u', code: 'KeyU', windowsVirtualKeyCode: 85, modifiers: 2 },
  ERASEWORD: { type: 'rawKeyDown', key: 'w', code: 'KeyW', windowsVirtualKeyCode: 87, modifiers: 2 },
};

// The screens the page is seen on: `touch` a phone's, whose characters come
// from its on-screen keyboard as text, and which has no Escape key but the
// page's own.
const kDevices = {
  desktop: { width: 1400, height: 950, scale: 1, mobile: false, touch: false, language: 'en-US' },
  phone: { width: 390, height: 844, scale: 3, mobile: true, touch: true, language: 'ja' },
  laptop: { width: 1280, height: 800, scale: 1, mobile: false, touch: false, language: 'en' },
  narrow: { width: 500, height: 700, scale: 1, mobile: false, touch: false, language: 'ja-JP' },
  large: { width: 1920, height: 1080, scale: 1, mobile: false, touch: false, language: 'en-GB' },
};

class Session {
  constructor(browser, url, downloads, device = kDevices.desktop) {
    this.browser = browser;
    this.url = url;
    this.downloads = downloads;
    this.device = device;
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
    this.page = new Page(this.browser, sessionId, targetId);
    await this.page.send('Page.enable');
    await this.page.send('Runtime.enable');
    const d = this.device;
    await this.page.send('Emulation.setDeviceMetricsOverride', {
      width: d.width, height: d.height, deviceScaleFactor: d.scale, mobile: d.mobile,
    });
    if (d.touch) await this.page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    const { userAgent } = await this.browser.send('Browser.getVersion');
    await this.page.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: d.language });
    await this.page.send('Page.addScriptToEvaluateOnNewDocument', { source: kFixedClock });
    // A browser without Web Locks, as a page over plain http from another
    // machine sees it.
    if (this.withoutWebLocks)
      await this.page.send('Page.addScriptToEvaluateOnNewDocument',
                           { source: 'delete Navigator.prototype.locks;' });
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
    // A phone's user taps the screen for the keyboard.
    if (this.device.touch) {
      await this.page.evaluate('document.activeElement && document.activeElement.blur()');
      await this.tap('#screen');
    }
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
    for (const ch of text) {
      // An on-screen keyboard commits text; a real one sends keys.
      if (this.device.touch) await this.page.send('Input.insertText', { text: ch });
      else await this.key({ type: 'keyDown', key: ch, text: ch, unmodifiedText: ch });
    }
  }

  async centre(selector) {
    return this.page.evaluate(`(() => {
      const e = document.querySelector(${JSON.stringify(selector)});
      e.scrollIntoView({ block: 'nearest' });
      const r = e.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    })()`);
  }

  // A click, or on a phone a tap.
  async click(selector) {
    if (this.device.touch) return this.tap(selector);
    const box = await this.centre(selector);
    for (const type of ['mousePressed', 'mouseReleased'])
      await this.page.send('Input.dispatchMouseEvent', {
        type, x: box.x, y: box.y, button: 'left', clickCount: 1,
      });
  }

  async tap(selector) {
    const { x, y } = await this.centre(selector);
    await this.page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await this.page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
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
        if (this.device.touch && s.rest === 'ESC') {
          if (await this.page.evaluate('document.getElementById("escape").hidden'))
            throw new Error('the page\'s ESC is hidden where the script presses it');
          return this.tap('#escape');
        }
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

module.exports = { Session, kDevices };
