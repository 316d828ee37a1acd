// The page around the program (triven-web.js, compiled from C++): the canvas
// it draws on, the keys it reads (also from a phone's on-screen keyboard),
// the beeper, the clock, the button for a new start, the PNG of the screen,
// the list of the logs kept in the browser, and the service worker that
// keeps the site for use offline, and the screen's text for a screen reader.
// The program calls `trivenPage` (web/browser.cpp); it waits for a key on a
// Promise that the key handlers resolve, so a waiting page does nothing. The
// page's words are in words.js; the machine's facts it shares (the kinds of
// key, the sizes) in facts.js, which the build writes from the C++.
'use strict';

var trivenPage = (function () {
  var facts = trivenFacts;
  var kWidth = facts.pictureWidth, kHeight = facts.pictureHeight;
  var kCellWidth = facts.cellWidth, kCellHeight = facts.cellHeight;
  // The kinds of key of machine/key_table.h, which says what each does.
  var Kind = facts.Kind;
  var words = trivenWords.words;
  trivenWords.apply();
  // The introduction in the page's language first.
  if (trivenWords.language === 'en') {
    var english = document.getElementById('about-en');
    english.parentNode.insertBefore(english, document.getElementById('about-ja'));
  }

  var box = document.getElementById('screen-box');
  var canvas = document.getElementById('screen');
  var context = canvas.getContext('2d', { alpha: false });
  var cursor = document.getElementById('cursor');
  var input = document.getElementById('keys');
  var again = document.getElementById('again');
  var escapeButton = document.getElementById('escape');
  var savePng = document.getElementById('save-png');
  var status = document.getElementById('status');
  var logList = document.getElementById('log-list');
  var noLogs = document.getElementById('no-logs');
  var touchScreen = navigator.maxTouchPoints > 0;

  var page = {
    // Figures for the tests and the benchmark.
    frames: 0,
    beeps: 0,
    readyAt: null,  // ms after navigation when the first frame was drawn
    lastFrameAt: 0,
    running: false,  // a run takes keys
    waiting: false,  // the run waits for a key
    ended: false,    // the run has ended; the button starts another
  };

  // --- Keys -------------------------------------------------------------

  var queue = [];
  var wake = null;
  var keyed = false;  // the run under way has had a key

  function queueKey(kind, text) {
    if (!page.running) return;
    // A key of the run under way: it is no longer a start to give way.
    if (kind !== Kind.Resume) {
      keyed = true;
      page.hideResume();
    }
    queue.push({ kind: kind, text: text || '' });
    if (wake) {
      var w = wake;
      wake = null;
      page.waiting = false;
      w();
    }
  }
  // Every character of a text as a key; line ends as RETURN.
  function queueText(text) {
    var t = text.replace(/\r\n?/g, '\n');
    for (var ch of t) {
      if (ch === '\n') queueKey(Kind.Return);
      else if (ch < ' ' || ch === '\x7f') queueKey(Kind.Other);
      else queueKey(Kind.Character, ch);
    }
  }

  page.keyPending = function () { return queue.length > 0; };
  page.takeKey = function () { return queue.shift() || null; };
  page.keyQueued = function () {
    if (queue.length) return Promise.resolve();
    page.waiting = true;
    return new Promise(function (resolve) { wake = resolve; });
  };
  // Nothing left to do until the user acts: the program waits with no key
  // queued, or its run has ended; and what changed has been said.
  page.idle = function () {
    return ((page.waiting && !queue.length) || page.ended) && !speechDue;
  };

  // Keys the browser keeps: its own shortcuts, the function keys, and Tab,
  // which takes the focus to the page's buttons (no question takes it, and
  // a key field that kept it would trap a keyboard user there).
  var kIgnored = /^(Tab|Shift|Control|Alt|AltGraph|Meta|OS|CapsLock|NumLock|ScrollLock|Fn|FnLock|Hyper|Super|Symbol|SymbolLock|Dead|Process|Unidentified|Compose|KanaMode|KanjiMode|HiraganaKatakana|Hiragana|Katakana|Romaji|Zenkaku|Hankaku|ZenkakuHankaku|Eisu|Convert|NonConvert|Alphanumeric|AllCandidates|CodeInput|PreviousCandidate|Lang\d|F\d+)$/;

  // Ctrl and a letter the page takes from the browser; the others are its
  // own. A browser may keep Ctrl+W (it closes the tab) but for an installed page.
  var kControlKeys = { c: Kind.CtrlC, u: Kind.CtrlU, w: Kind.CtrlW };

  input.addEventListener('keydown', function (e) {
    // After the key's own frame: making the audio takes some tens of ms.
    if (!audio) setTimeout(unlockAudio, 0);
    if (e.isComposing || e.keyCode === 229) return;  // the input method's
    if (e.ctrlKey && !e.altKey && !e.metaKey && e.key.length === 1 &&
        kControlKeys.hasOwnProperty(e.key.toLowerCase())) {
      e.preventDefault();
      queueKey(kControlKeys[e.key.toLowerCase()]);
      return;
    }
    if (e.ctrlKey || e.altKey || e.metaKey || kIgnored.test(e.key)) return;
    e.preventDefault();
    if (e.key === 'Enter') queueKey(Kind.Return);
    else if (e.key === 'Escape') queueKey(Kind.Escape);
    else if (e.key === 'Backspace') queueKey(Kind.Backspace);
    else if (Array.from(e.key).length === 1) queueKey(Kind.Character, e.key);
    else queueKey(Kind.Other);
  });
  // What an input method commits, and text put in without a key (an
  // on-screen keyboard, the DevTools' insertText).
  input.addEventListener('compositionend', function (e) {
    queueText(e.data || '');
    input.value = '';
  });
  // An on-screen keyboard may send its Backspace and Enter as edits of the
  // (always empty) field rather than as keys.
  input.addEventListener('beforeinput', function (e) {
    if (e.isComposing) return;
    if (e.inputType === 'deleteContentBackward') {
      e.preventDefault();
      queueKey(Kind.Backspace);
    } else if (e.inputType === 'insertLineBreak' || e.inputType === 'insertParagraph') {
      e.preventDefault();
      queueKey(Kind.Return);
    }
  });
  input.addEventListener('input', function (e) {
    if (e.isComposing) return;
    if (e.inputType === 'insertText' && e.data) queueText(e.data);
    input.value = '';
  });
  input.addEventListener('paste', function (e) {
    e.preventDefault();
    queueText(e.clipboardData ? e.clipboardData.getData('text/plain') : '');
  });
  input.addEventListener('focus', function () { box.classList.add('focused'); });
  input.addEventListener('blur', function () {
    box.classList.remove('focused');
    // Back to the screen unless the user went to a control of the page.
    setTimeout(function () {
      if (document.activeElement === document.body || document.activeElement === null)
        input.focus({ preventScroll: true });
    }, 0);
  });
  document.addEventListener('mousedown', function (e) {
    if (!e.target.closest('button, a')) {
      e.preventDefault();
      input.focus({ preventScroll: true });
    }
  });
  // A tap on the screen (not a swipe) focuses the key field within the touch
  // itself, which is what brings up a phone's on-screen keyboard.
  var touchStart = null;
  box.addEventListener('touchstart', function (e) {
    var t = e.changedTouches[0];
    touchStart = { x: t.clientX, y: t.clientY };
  }, { passive: true });
  box.addEventListener('touchend', function (e) {
    if (e.target.closest('button')) return;  // the bar's, over or under the screen
    var t = e.changedTouches[0];
    var tapped = touchStart && Math.abs(t.clientX - touchStart.x) < 10 &&
                 Math.abs(t.clientY - touchStart.y) < 10;
    touchStart = null;
    if (!tapped) return;
    e.preventDefault();  // no mouse events after it, no zoom by a double tap
    input.focus({ preventScroll: true });
  });
  window.addEventListener('focus', function () { input.focus({ preventScroll: true }); });

  // The page's Escape key, for a screen that takes touches, shown where the
  // program says Escape leaves what it asks (the correction editor); it
  // leaves the focus (and the on-screen keyboard) where they are.
  escapeButton.addEventListener('mousedown', function (e) { e.preventDefault(); });
  escapeButton.addEventListener('touchend', function (e) {
    e.preventDefault();  // no click after it
    queueKey(Kind.Escape);
  });
  escapeButton.addEventListener('click', function () {
    queueKey(Kind.Escape);
    input.focus({ preventScroll: true });
  });

  // --- Screen -----------------------------------------------------------

  var image = null;
  page.draw = function (heap, pointer, x, y, width, height) {
    // A view of the program's picture; made again if its memory moved.
    if (!image || image.data.buffer !== heap.buffer || image.pointer !== pointer) {
      image = new ImageData(new Uint8ClampedArray(heap.buffer, pointer, kWidth * kHeight * 4),
                            kWidth, kHeight);
      image.pointer = pointer;
    }
    context.putImageData(image, 0, 0, x, y, width, height);
    ++page.frames;
    page.lastFrameAt = performance.now();
    if (page.readyAt === null) {
      page.readyAt = page.lastFrameAt;
      status.textContent = '';
      input.focus({ preventScroll: true });
      keepSite();
    }
  };

  var scale = 1;  // CSS pixels per picture pixel
  var cursorAt = null;  // { row, column, shown }
  function placeCursorMark() {
    if (!cursorAt) return;
    var left = (cursorAt.column - 1) * kCellWidth * scale;
    var top = (cursorAt.row - 1) * kCellHeight * scale;
    cursor.style.left = left + 'px';
    cursor.style.top = top + (kCellHeight - facts.cursorBarHeight) * scale + 'px';
    cursor.style.width = kCellWidth * scale + 'px';
    cursor.style.height = facts.cursorBarHeight * scale + 'px';
    cursor.hidden = !page.running || !cursorAt.shown;
    input.style.left = left + 'px';
    input.style.top = top + 'px';
    input.style.width = kCellWidth * 2 * scale + 'px';
    input.style.height = kCellHeight * scale + 'px';
  }
  page.placeCursor = function (row, column, shown) {
    cursorAt = { row: row, column: column, shown: shown };
    placeCursorMark();
    speakLater();
  };

  // In a window narrower than the screen's 640 CSS pixels (a phone held
  // upright) the screen fills the width, its aspect kept, the bar and the
  // rest of the page under it. Otherwise it takes the largest whole number of
  // device pixels per picture pixel that fits the window; where the bar has
  // no room under it, it lies over the screen's 25th row (which the program
  // leaves blank), and where the screen leaves no room for the rest of the
  // page (nor for a scroll bar beside it), the rest folds behind the bar's
  // button.
  var main = document.querySelector('main');
  var bar = document.getElementById('bar');
  var more = document.getElementById('more');
  var kScrollBarRoom = 20;
  function fit() {
    var ratio = window.devicePixelRatio || 1;
    var width = document.documentElement.clientWidth;
    var over = false, folded = false;
    if (width < kWidth) {
      scale = Math.max(width, 1) / kWidth;
    } else {
      box.classList.remove('over');
      bar.style.height = '';
      var room = bar.offsetHeight;
      var across = window.innerWidth * ratio / kWidth;
      var down = window.innerHeight * ratio / kHeight;
      scale = Math.max(1, Math.floor(Math.min(across, down))) / ratio;
      over = kHeight * scale + room > window.innerHeight;
      folded = over || kWidth * scale > window.innerWidth - kScrollBarRoom;
    }
    box.classList.toggle('over', over);
    bar.style.height = over ? kCellHeight * scale + 'px' : '';
    main.classList.toggle('folded', folded);
    more.hidden = !folded;
    if (!folded) showRest(false);
    canvas.style.width = kWidth * scale + 'px';
    canvas.style.height = kHeight * scale + 'px';
    placeCursorMark();
  }
  // The folded rest of the page (the introduction, the logs), over the
  // screen while it is open.
  function showRest(open) {
    main.classList.toggle('open', open);
    more.setAttribute('aria-expanded', open ? 'true' : 'false');
    document.getElementById('rest').style.bottom = open ? bar.offsetHeight + 'px' : '';
  }
  more.addEventListener('click', function () {
    showRest(!main.classList.contains('open'));
  });
  window.addEventListener('resize', fit);
  fit();

  // --- The screen as text, for a screen reader ---------------------------

  // The program hands over each row that changed and what it asks for
  // (web/text_copy.cpp). The rows stand in #screen-rows; the question and
  // the cell asked for beside them; and once the program waits, what
  // changed since it last waited is said in the live region #spoken: the
  // rows that changed (the table's rows where a cell is asked only as that
  // cell), then the question and the cell, each when it changed.
  var rowsBox = document.getElementById('screen-rows');
  var spoken = document.getElementById('spoken');
  var askedQuestion = document.getElementById('asked-question');
  var askedCell = document.getElementById('asked-cell');
  var rows = [''], rowLines = [null];
  for (var r = 1; r <= facts.screenRows; ++r) {
    rows.push('');
    rowLines.push(rowsBox.appendChild(document.createElement('div')));
  }
  var asking = { questionRow: 0, cellRow: 0, cell: '', escapeLeaves: false };
  var said = { rows: rows.slice(), question: '', cell: '', cellRow: 0 };
  var speechDue = false;

  // Blanks (the full-width one too) run together, none at the ends.
  function tidy(text) { return text.replace(/[\s\u3000]+/g, ' ').trim(); }

  page.showRow = function (row, text) {
    rows[row] = tidy(text);
    speakLater();
  };
  page.showAsking = function (questionRow, cellRow, cellName, cellText, escapeLeaves) {
    asking = { questionRow: questionRow, cellRow: cellRow,
               cell: cellRow ? tidy(cellName + ' ' + cellText) : '', escapeLeaves: escapeLeaves };
    escapeButton.hidden = !(touchScreen && escapeLeaves && page.running);
    speakLater();
  };
  // After the program's turn and the frame's paint (the text waits for the
  // browser to be idle, at most 100 ms): what it showed meanwhile is said.
  function speakLater() {
    if (speechDue) return;
    speechDue = true;
    if (window.requestIdleCallback) requestIdleCallback(speak, { timeout: 100 });
    else setTimeout(speak, 0);
  }
  function speak() {
    speechDue = false;
    var questionRow = asking.questionRow || (cursorAt ? cursorAt.row : 0);
    var question = rows[questionRow] || '';
    var lines = [];
    for (var r = 1; r <= facts.screenRows; ++r) {
      if (rows[r] === said.rows[r]) continue;
      rowLines[r].textContent = rows[r];
      if (rows[r] && r !== questionRow && r !== asking.cellRow && r !== said.cellRow)
        lines.push(rows[r]);
    }
    if (question && question !== said.question) lines.push(question);
    if (asking.cell && asking.cell !== said.cell) lines.push(asking.cell);
    said = { rows: rows.slice(), question: question, cell: asking.cell, cellRow: asking.cellRow };
    askedQuestion.textContent = question;
    askedQuestion.parentNode.hidden = !question;
    askedCell.textContent = asking.cell;
    askedCell.parentNode.hidden = !asking.cell;
    if (lines.length) spoken.textContent = lines.join('\n');
  }

  // --- Beeper -----------------------------------------------------------

  // Made at the first key, as browsers let a page sound only after one; kept
  // suspended between tones, so that it costs nothing while silent.
  var audio = null, sounding = 0;
  function unlockAudio() {
    if (audio) return;
    var AudioContextClass = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextClass) return;
    try {
      audio = new AudioContextClass();
      audio.suspend();
    } catch (e) {
      audio = null;
    }
  }
  page.beep = function () {
    ++page.beeps;
    if (!audio) unlockAudio();  // a beep before the first key's had its turn
    if (!audio) return;
    audio.resume().then(function () {
      var tone = audio.createOscillator();
      var gain = audio.createGain();
      tone.type = 'square';
      tone.frequency.value = 2000;
      gain.gain.value = 0.08;
      tone.connect(gain).connect(audio.destination);
      ++sounding;
      tone.onended = function () {
        tone.disconnect();
        if (--sounding === 0) audio.suspend();
      };
      tone.start();
      tone.stop(audio.currentTime + 0.1);
    }, function () {});
  };

  // --- Clock ------------------------------------------------------------

  page.localTime = function () {
    var d = new Date();
    return [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(),
            d.getSeconds()];
  };

  // --- The end of a run, and a new start ---------------------------------

  var startAgain = null;
  page.runEnded = function (outcome, message) {
    page.running = false;
    page.ended = true;
    queue.length = 0;
    cursor.hidden = true;
    escapeButton.hidden = true;
    status.textContent = [outcome === 1 ? words.broken : outcome === 2 ? words.error + message : '',
                          journalNote].join(' ').trim();
    again.hidden = false;
    again.focus({ preventScroll: true });
    return new Promise(function (resolve) { startAgain = resolve; });
  };
  page.start = function () {
    page.running = true;
    page.ended = false;
    keyed = false;
    journalNote = '';
    queue.length = 0;
    again.hidden = true;
    status.textContent = '';
    input.focus({ preventScroll: true });
  };
  again.addEventListener('click', function () {
    if (!startAgain) return;
    var resolve = startAgain;
    startAgain = null;
    page.start();
    resolve();
  });

  // --- A lost race: 「続きから / Resume」 -----------------------------------

  // Offered at load when a run was lost (the tab closed in the middle of a
  // race): the fresh run that started meanwhile gives way to it at one
  // click, or goes on at the other (or at its first key).
  var resume = document.getElementById('resume');
  var fresh = document.getElementById('fresh');
  var resumeChoice = null;
  var offered = null;
  // The lost run offered is held by this tab (web/journal_store.js) until
  // it is taken or declined: no other tab offers it meanwhile.
  page.hideResume = function () {
    if (offered && offered !== resumeChoice) Module['journalStore'].decline(offered);
    offered = null;
    resume.hidden = fresh.hidden = true;
  };
  page.offerResume = function () {
    Module['journalStore'].offer().then(function (lost) {
      if (!lost) return;
      if (!page.running || keyed) {
        Module['journalStore'].decline(lost);
        return;
      }
      offered = lost;
      resume.hidden = fresh.hidden = false;
    });
  };
  page.takeResumeChoice = function () {
    var key = resumeChoice;
    resumeChoice = null;
    return key;
  };
  page.notice = function (line) { status.textContent = words.cannotResume + line; };
  // A run's journal the storage could not keep (web/journal_store.js): said
  // once, and again with the run's end.
  var journalNote = '';
  page.journalDropped = function (why) {
    journalNote = why === 'taken' ? words.journalTaken : words.journalFull;
    status.textContent = journalNote;
  };
  resume.addEventListener('click', function () {
    if (!offered) return;
    resumeChoice = offered;
    page.hideResume();
    queueKey(Kind.Resume);
    input.focus({ preventScroll: true });
  });
  fresh.addEventListener('click', function () {
    page.hideResume();
    input.focus({ preventScroll: true });
  });

  // --- The screen as a PNG ----------------------------------------------

  function download(blob, name) {
    var a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
  }
  // A file the program made (web/browser.cpp).
  page.downloadBytes = function (bytes, name) {
    var type = /\.png$/.test(name) ? 'image/png' : 'application/octet-stream';
    download(new Blob([bytes], { type: type }), name);
  };
  // The program makes the PNG as F12 does natively (web/web_frontend.cpp),
  // also while it waits for a key or after its end.
  savePng.addEventListener('click', function () {
    if (Module['_triven_save_screen']) Module['_triven_save_screen']();
    input.focus({ preventScroll: true });
  });

  // --- Stored logs --------------------------------------------------------

  page.showLogs = function () {
    var store = Module['logStore'];
    var logs = store ? store.list() : [];
    logList.textContent = '';
    noLogs.hidden = logs.length > 0;
    logs.forEach(function (log) {
      var item = document.createElement('li');
      var name = document.createElement('span');
      name.className = 'name';
      name.textContent = log.name;
      var size = document.createElement('span');
      size.className = 'size';
      size.textContent = log.size + words.bytes;
      var get = document.createElement('button');
      get.type = 'button';
      get.textContent = words.download;
      get.dataset.log = log.name;
      get.className = 'download';
      get.addEventListener('click', function () {
        var bytes = store.bytes(log.name);
        if (bytes) download(new Blob([bytes], { type: 'text/plain;charset=Shift_JIS' }), log.name);
        input.focus({ preventScroll: true });
      });
      var del = document.createElement('button');
      del.type = 'button';
      del.textContent = words.remove;
      del.dataset.log = log.name;
      del.className = 'delete';
      del.addEventListener('click', function () {
        if (window.confirm(words.confirmRemove(log.name))) store.remove(log.name);
        input.focus({ preventScroll: true });
      });
      item.append(name, size, get, del);
      logList.appendChild(item);
    });
  };

  // --- Offline -------------------------------------------------------------

  // The service worker keeps the site (sw.js); registered after the first
  // frame, so that its fetching the files again does not slow the start. It
  // needs a secure origin, which a page from a file or a plain http host
  // other than this machine is not: such a page works as before, only not
  // offline.
  // A new build's worker taking over from the one that served this page
  // says so: the next load shows the new build.
  function keepSite() {
    if (!('serviceWorker' in navigator) || !window.isSecureContext) return;
    var updated = !!navigator.serviceWorker.controller;
    navigator.serviceWorker.addEventListener('controllerchange', function () {
      document.getElementById('update').hidden = !updated;
      updated = true;
    });
    navigator.serviceWorker.register('sw.js').catch(function () {});
  }

  return page;
})();

var Module = {
  preRun: [function () {
    trivenPage.running = true;
  }],
  onRuntimeInitialized: function () {
    Module['logStore'].onChange(trivenPage.showLogs);
    Module['journalStore'].onDropped(trivenPage.journalDropped);
    trivenPage.showLogs();
    trivenPage.offerResume();
  },
  print: function (text) { console.log(text); },
  printErr: function (text) { console.error(text); },
  onAbort: function (what) {
    document.getElementById('status').textContent = trivenWords.words.stopped + what;
  },
};
