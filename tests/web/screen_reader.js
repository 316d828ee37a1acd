// The page as a screen reader has it, read through Chromium's accessibility
// tree (Accessibility.getFullAXTree): a whole race played key by key, and
// after every key the text of the live region (what a screen reader says)
// must hold the question the native run asks then, or, where it asks for a
// cell of the table, that cell's name and text; the screen's text copy must
// hold the native screen's rows, the canvas be an image with a name, and the
// live region be polite. Tab must leave the key field, and come back.
'use strict';
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { Session, kDevices } = require('./session');

// Blanks (the full-width one too) run together, none at the ends, as the
// page says them.
function tidy(text) { return text.replace(/[\s\u3000]+/g, ' ').trim(); }

// The script with a picture step after every key, so that the native run
// gives the screen after each.
function keyByKey(text) {
  const out = [];
  let n = 0;
  const after = () => out.push(`picture k${++n}`);
  for (const line of text.split('\n')) {
    const m = /^(type|line|key) (.*)$/.exec(line);
    if (!m) {
      if (line.startsWith('picture ') || line === '' || line.startsWith('#')) continue;
      out.push(line);
      continue;
    }
    if (m[1] === 'key') {
      out.push(line);
      after();
      continue;
    }
    for (const ch of m[2]) {
      out.push(`type ${ch}`);
      after();
    }
    if (m[1] === 'line') {
      out.push('key RETURN');
      after();
    }
  }
  return out.join('\n') + '\n';
}

function readNative(file) {
  const native = { rows: [] };
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line.startsWith('question ')) native.question = tidy(line.slice(9));
    else if (line.startsWith('cell ')) {
      const [name, text] = line.slice(5).split('\t');
      native.cell = tidy(name + ' ' + text);
    } else if (line.startsWith('row ')) native.rows.push(tidy(line.slice(4)));
  }
  return native;
}

// The accessibility tree's nodes by id, and the backend DOM ids of the
// elements named.
async function accessibility(page, selectors) {
  const { nodes } = await page.send('Accessibility.getFullAXTree');
  const byId = new Map(nodes.map((n) => [n.nodeId, n]));
  const byDom = new Map(nodes.filter((n) => n.backendDOMNodeId).map((n) => [n.backendDOMNodeId, n]));
  const { root } = await page.send('DOM.getDocument', { depth: 0 });
  const found = {};
  for (const [name, selector] of Object.entries(selectors)) {
    const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    const { node } = await page.send('DOM.describeNode', { nodeId });
    found[name] = byDom.get(node.backendNodeId);
  }
  // The text under a node, as a screen reader reads it: its static texts.
  const texts = (node) => {
    if (!node) return [];
    if (node.role && node.role.value === 'StaticText') return [node.name ? node.name.value : ''];
    return (node.childIds || []).flatMap((id) => texts(byId.get(id)));
  };
  return { found, texts };
}

async function checkScreenReader(browser, url, options, work) {
  const name = 'a screen reader through a race';
  const script = path.join(work, 'screen-reader.keys');
  fs.writeFileSync(script, keyByKey(fs.readFileSync(
      path.join(options.scripts, 'regular-race-with-correction.keys'), 'utf8')));
  const native = path.join(work, 'screen-reader');
  execFileSync(options.pictures, ['--text-only', script, native], { stdio: 'inherit' });
  const steps = fs.readFileSync(script, 'utf8').trim().split('\n').map((line) => {
    const space = line.indexOf(' ');
    return { word: line.slice(0, space), rest: line.slice(space + 1) };
  });
  const problems = [];
  const session = new Session(browser, url, work, kDevices.desktop);
  await session.open({});
  let keys = 0;
  try {
    await session.page.send('DOM.enable');
    await session.page.send('Accessibility.enable');
    const selectors = { spoken: '#spoken', rows: '#screen-rows', canvas: '#screen' };
    const first = await accessibility(session.page, selectors);
    const canvas = first.found.canvas;
    if (!canvas || canvas.role.value !== 'image' || !canvas.name || !canvas.name.value)
      problems.push(`the canvas is ${canvas ? `a ${canvas.role.value} named "${canvas.name && canvas.name.value}"` : 'not in the tree'}`);
    const live = first.found.spoken && (first.found.spoken.properties || []).find((p) => p.name === 'live');
    if (!live || live.value.value !== 'polite') problems.push('the live region is not polite');
    // Tab leaves the key field for the page's buttons, Shift+Tab comes back:
    // the field is no trap for a keyboard, and the program gets neither.
    const tab = { key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9 };
    const focused = () => session.page.evaluate('document.activeElement && document.activeElement.id');
    await session.key({ type: 'rawKeyDown', ...tab });
    const onTab = await focused();
    await session.key({ type: 'rawKeyDown', ...tab, modifiers: 8 });
    const back = await focused();
    await session.idle();
    if (onTab !== 'save-png' || back !== 'keys' || (await session.page.evaluate('trivenPage.beeps')))
      problems.push(`Tab takes the focus to ${onTab}, Shift+Tab back to ${back}`);
    for (const s of steps) {
      if (s.word !== 'picture') {
        await session.step(s);
        continue;
      }
      ++keys;
      await session.idle();
      const expected = readNative(path.join(native, s.rest + '.txt'));
      const { found, texts } = await accessibility(session.page, selectors);
      const lines = texts(found.spoken).join('\n').split('\n').map(tidy).filter((t) => t);
      const said = lines.join(' ');
      const where = `after key ${keys} (${steps[steps.indexOf(s) - 1].rest})`;
      const wanted = expected.cell || expected.question;
      if (wanted && !said.includes(wanted))
        problems.push(`${where}: the screen reader says "${said}", not "${wanted}"`);
      // After the end nothing is asked: what is said is the screen's.
      if (!wanted && (!lines.length || lines.some((l) => !expected.rows.includes(l))))
        problems.push(`${where}: the screen reader says ${JSON.stringify(lines)}, none of it asked`);
      const rows = texts(found.rows).map(tidy).filter((t) => t);
      const nativeRows = expected.rows.filter((t) => t);
      if (JSON.stringify(rows) !== JSON.stringify(nativeRows))
        problems.push(`${where}: the text copy holds ${JSON.stringify(rows)}, natively ${JSON.stringify(nativeRows)}`);
      if (problems.length > 5) break;
    }
    for (const e of session.page.errors) problems.push(`the page reported: ${e}`);
  } finally {
    await session.close();
  }
  return { name, problems,
           summary: `${keys} keys: after each the live region says the question or the cell, the text copy holds the screen` };
}

module.exports = { checkScreenReader, keyByKey };
