// Two tabs of the page in one browser (the same storage), and a page whose
// storage is full: a lost race is offered by one tab only, and resumed by
// the one that takes it; two tabs logging the same day both keep their
// text; with the storage full the page says once that the race cannot be
// kept, goes on, and leaves no journal to offer. The tabs are checked with
// the browser's Web Locks and without them (as a page over plain http from
// another machine has them not).
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { delay } = require('./chromium');
const { Session } = require('./session');

const kOffered = '!document.getElementById("resume").hidden';
const kJournals = `Object.keys(localStorage).filter((k) => k.startsWith('triven-journal:'))`;

// The race of tab-closed-and-resumed.keys, at once: the display, the log
// (opened at the key after its question), the race, the grades, no
// correction, no other race.
const kRace = [
  { word: 'type', rest: 'n' }, { word: 'type', rest: 'y' }, { word: 'type', rest: 'x' },
  { word: 'type', rest: 'n' }, { word: 'type', rest: 'n' }, { word: 'line', rest: '6' },
  { word: 'line', rest: '1' }, { word: 'line', rest: '11' }, { word: 'line', rest: '3' },
  { word: 'line', rest: '3' }, { word: 'line', rest: '1' }, { word: 'line', rest: '1' },
  { word: 'type', rest: '555257545856' }, { word: 'type', rest: 'bacbdbcabadbcbedcbdacbebaabcdbcabadc' },
  { word: 'type', rest: 'n' }, { word: 'type', rest: 'n' },
];
const kLogOpened = 2;  // steps until the log is opened and its first lines written

// Tabs in the browser context of `first` (its storage), opened at once.
async function openTabs(first, count) {
  const tabs = [];
  for (let i = 0; i < count; ++i) {
    const tab = new Session(first.browser, first.url, first.downloads, first.device);
    tab.context = first.context;
    tab.withoutWebLocks = first.withoutWebLocks;
    tabs.push(tab);
  }
  await Promise.all(tabs.map((t) => t.openPage()));
  return tabs;
}

async function play(tab, steps) {
  for (const s of steps) await tab.step(s);
  await tab.idle();
}

async function closeTab(tab) {
  await tab.browser.send('Target.closeTarget', { targetId: tab.page.targetId });
}

// The tabs of `tabs` that offer a lost race: once one does (or after 10 s),
// and a second later, time for a second offer to show; where none is
// awaited (`some` false), after that second alone.
async function offering(tabs, some = true) {
  const shown = async () => {
    const out = [];
    for (const t of tabs) if (await t.page.evaluate(kOffered)) out.push(t);
    return out;
  };
  for (const end = Date.now() + 10000; some && !(await shown()).length && Date.now() < end;)
    await delay(50);
  await delay(1000);
  return shown();
}

// A race lost in one tab is offered by one of two tabs opened at once; once
// declined there, by the other; once taken, by none.
async function oneTabOffers(browser, url, work, withoutWebLocks) {
  const problems = [];
  const session = new Session(browser, url, work);
  session.withoutWebLocks = withoutWebLocks;
  await session.open({});
  try {
    await play(session, kRace.slice(0, 6));
    await closeTab(session);
    const [a, b] = await openTabs(session, 2);
    const first = await offering([a, b]);
    if (first.length !== 1) problems.push(`${first.length} of two tabs opened at once offer the lost race`);
    if (first.length === 1) {
      const [offerer, other] = first[0] === a ? [a, b] : [b, a];
      await offerer.click('#fresh');
      await offerer.page.waitFor(`!(${kOffered})`, 5000, 'the offer declined');
      await other.step({ word: 'reload' });
      if ((await offering([other])).length !== 1) problems.push('a declined offer is not made in the other tab');
      await other.click('#resume');
      await other.page.waitFor(`!(${kOffered})`, 5000, 'the offer taken');
      await other.idle();
      await offerer.step({ word: 'reload' });
      if ((await offering([offerer], false)).length) problems.push('a race resumed in one tab is offered in the other');
      // The resumed race goes on in its tab, one journal for it.
      await play(other, kRace.slice(6, 8));
      const journals = await other.page.evaluate(kJournals);
      if (journals.length !== 1) problems.push(`${journals.length} journals while one race runs`);
    }
    for (const t of [a, b])
      for (const e of t.page.errors) problems.push(`the page reported: ${e}`);
  } finally {
    await session.close();
  }
  return { name: `tabs-offer${withoutWebLocks ? ' (without Web Locks)' : ''}`, problems,
           summary: 'two tabs opened at once: one offers the lost race; declined, the other does; taken, none' };
}

// The bytes of the day's log in the tab's storage.
async function storedLog(tab) {
  const logs = await tab.storedLogs();
  const names = Object.keys(logs);
  return names.length === 1 ? logs[names[0]] : Buffer.alloc(0);
}

// Two tabs open at once log the same race on the same day, their writes
// interleaved: the log holds both, as two runs appending to one file.
async function twoTabsLog(browser, url, options, work, withoutWebLocks) {
  const problems = [];
  const script = path.join(work, 'one-race.keys');
  fs.writeFileSync(script, kRace.map((s) => `${s.word} ${s.rest}`).join('\n') + '\n');
  const native = path.join(work, 'one-race');
  execFileSync(options.pictures, [script, native], { stdio: 'inherit' });
  const [logName] = fs.readdirSync(path.join(native, 'end'));
  const race = fs.readFileSync(path.join(native, 'end', logName));
  const session = new Session(browser, url, work);
  session.withoutWebLocks = withoutWebLocks;
  await session.open({});
  try {
    const [a, b] = await openTabs(session, 2);
    await play(a, kRace.slice(0, kLogOpened));
    const opening = await storedLog(a);
    if (!opening.length || !race.subarray(0, opening.length).equals(opening))
      problems.push(`the log's first lines are ${opening.length} bytes, not the native run's beginning`);
    await play(b, kRace.slice(0, kLogOpened));
    const both = await storedLog(b);
    if (!both.equals(Buffer.concat([opening, opening])))
      problems.push(`after both tabs' first lines the log holds ${both.length} bytes, not ${2 * opening.length}`);
    await play(a, kRace.slice(kLogOpened));
    await play(b, kRace.slice(kLogOpened));
    const rest = race.subarray(opening.length);
    const want = Buffer.concat([opening, opening, rest, rest]);
    const got = await storedLog(a);
    if (!got.equals(want)) problems.push(`the log holds ${got.length} bytes, not ${want.length} (${2 * race.length} of two races)`);
    for (const t of [a, b])
      for (const e of t.page.errors) problems.push(`the page reported: ${e}`);
  } finally {
    await session.close();
  }
  return { name: `tabs-log${withoutWebLocks ? ' (without Web Locks)' : ''}`, problems,
           summary: 'two tabs log the same day, their writes interleaved: the log holds both races' };
}

// With the storage full, the race's journal cannot be kept: the page says
// so once in its own words and goes on, and no journal is left to offer. A
// journal of a header alone (an earlier page's) is no race: not offered.
async function fullStorage(browser, url, work) {
  const problems = [];
  const session = new Session(browser, url, work);
  await session.open({});
  try {
    await session.page.evaluate(`localStorage.setItem('triven-journal:000000000000001-1-1',
                                  'triven journal 1\\ndir 2f6c6f6773\\n')`);
    await session.step({ word: 'reload' });
    if ((await offering([session], false)).length) problems.push('a journal of a header alone is offered');
    if ((await session.page.evaluate(kJournals)).length) problems.push('a journal of a header alone is kept');
    // Fills the storage to its last character.
    await session.page.evaluate(`(() => {
      let n = 0;
      for (let size = 1 << 20; size >= 1; size >>= 1) {
        const text = 'x'.repeat(size);
        for (;;) {
          try { localStorage.setItem('fill-' + n, text); ++n; } catch (e) { break; }
        }
      }
    })()`);
    await play(session, kRace.slice(0, 1));
    const words = await session.page.evaluate('trivenWords.words.journalFull');
    const said = await session.page.evaluate('document.getElementById("status").textContent');
    if (said !== words) problems.push(`with the storage full the page says "${said}"`);
    // It goes on: the log question, no log, the race's questions.
    await play(session, [{ word: 'type', rest: 'n' }, { word: 'type', rest: 'n' }, { word: 'type', rest: 'n' },
                         { word: 'line', rest: '6' }]);
    const still = await session.page.evaluate('document.getElementById("status").textContent');
    if (still !== words) problems.push(`after more keys the page says "${still}"`);
    if ((await session.page.evaluate(kJournals)).length) problems.push('a journal is left in the full storage');
    await closeTab(session);
    const [next] = await openTabs(session, 1);
    if ((await offering([next], false)).length) problems.push('the race whose journal was not kept is offered');
    for (const e of next.page.errors) problems.push(`the page reported: ${e}`);
  } finally {
    await session.close();
  }
  return { name: 'full-storage', problems,
           summary: 'full storage: said once, the race goes on, no journal offered (nor one of a header alone)' };
}

// Each check as a result; one that fails on the way is a problem of its own.
async function checkTabs(browser, url, options, work) {
  const checks = [];
  for (const withoutWebLocks of [false, true]) {
    const variant = withoutWebLocks ? ' (without Web Locks)' : '';
    checks.push([`tabs-offer${variant}`, () => oneTabOffers(browser, url, work, withoutWebLocks)]);
    checks.push([`tabs-log${variant}`, () => twoTabsLog(browser, url, options, work, withoutWebLocks)]);
  }
  checks.push(['full-storage', () => fullStorage(browser, url, work)]);
  const results = [];
  for (const [name, check] of checks) {
    try {
      results.push(await check());
    } catch (e) {
      results.push({ name, problems: [e.message], summary: '' });
    }
  }
  return results;
}

module.exports = { checkTabs };
