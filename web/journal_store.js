// The journals of runs in the browser's storage, beside the logs. Joined to
// the program's script (emcc --pre-js), as web/log_store.js.
//
// One journal a run, as the native program keeps in its state folder
// (machine/journal_readme.h has the format), each under its own key in
// localStorage, saved at every record from the run's first on (a run that
// took no key leaves none). A journal is held by one tab at a time: the tab
// that runs it, or offers to resume it. Another tab neither offers nor
// writes it. The hold is a Web Lock named by the journal's key, taken
// before the journal is written or offered and kept until the tab is done
// with it; the browser lets it go with the tab.
//
// A page without Web Locks (an older browser, or a page over plain http
// from another machine, which is no secure context) holds a journal by a
// lease in the storage instead: its tab's name and the time, renewed every
// ten seconds and removed when the page goes. A lease not renewed for two
// minutes belongs to a tab that is gone: the timers of a hidden tab may run
// only once a minute. The storage has no atomic claim, so a claim counts
// only when it still reads as this tab's after a pause, and a tab writes
// its journal only while the lease still reads as its own.
Module['journalStore'] = (function () {
  var kPrefix = 'triven-journal:';
  var kLeasePrefix = 'triven-journal-lease:';
  var kLeaseRenewMs = 10000, kLeaseLifeMs = 120000, kClaimPauseMs = 150;
  var storage = null;
  try {
    storage = window.localStorage;
    storage.getItem(kPrefix);
  } catch (e) {
    storage = null;
  }
  var webLocks = !!(navigator.locks && navigator.locks.request);
  var tab = Date.now().toString(36) + '-' + Math.random().toString(36).slice(2);
  var held = {};          // key -> how to let it go, for the journals this tab holds
  var current = null;     // the journal of the run under way
  var header = null;      // its header, until its first record is written
  var made = 0;
  var dropped = function () {};

  function set(key, text) {
    try {
      storage.setItem(key, text);
      return true;
    } catch (e) {
      return false;
    }
  }

  // --- Holding a journal --------------------------------------------------

  function lease(key) {
    try {
      var l = JSON.parse(storage.getItem(kLeasePrefix + key));
      return l && typeof l.tab === 'string' && typeof l.at === 'number' ? l : null;
    } catch (e) {
      return null;
    }
  }
  function leaseIsMine(key) {
    var l = lease(key);
    return !!l && l.tab === tab;
  }
  function writeLease(key) { return set(kLeasePrefix + key, JSON.stringify({ tab: tab, at: Date.now() })); }
  function leaseTaken(key) {
    var l = lease(key);
    return !!l && l.tab !== tab && Date.now() - l.at < kLeaseLifeMs;
  }
  if (!webLocks && storage) {
    setInterval(function () {
      Object.keys(held).forEach(function (key) { if (leaseIsMine(key)) writeLease(key); });
    }, kLeaseRenewMs);
    window.addEventListener('pagehide', function () {
      Object.keys(held).forEach(function (key) {
        if (leaseIsMine(key)) storage.removeItem(kLeasePrefix + key);
      });
    });
  }

  // Holds `key`, unless another tab holds it: a Promise of true or false.
  // `fresh`: the key was just made and no other tab can know it yet.
  function hold(key, fresh) {
    if (held[key]) return Promise.resolve(true);
    if (webLocks) {
      return new Promise(function (resolve) {
        navigator.locks.request(key, { ifAvailable: true }, function (lock) {
          if (!lock) {
            resolve(false);
            return undefined;
          }
          return new Promise(function (letGo) {
            held[key] = letGo;
            resolve(true);
          });
        }).catch(function () {
          delete held[key];  // taken from this tab (a steal), or refused
          resolve(false);
        });
      });
    }
    if (leaseTaken(key) || !writeLease(key)) return Promise.resolve(false);
    var claimed = function () {
      if (!leaseIsMine(key)) return false;
      held[key] = function () {
        if (leaseIsMine(key)) storage.removeItem(kLeasePrefix + key);
      };
      return true;
    };
    if (fresh) return Promise.resolve(claimed());
    // Another tab claiming at the same moment wrote its own lease: the one
    // that reads back after the pause has it.
    return new Promise(function (resolve) {
      setTimeout(function () { resolve(claimed()); }, kClaimPauseMs);
    });
  }
  function letGo(key) {
    var f = held[key];
    delete held[key];
    if (f) f();
  }
  // True while this tab may write `key`.
  function holds(key) { return !!held[key] && (webLocks || leaseIsMine(key)); }

  // The run's journal can no longer be kept: it goes (a journal missing
  // records would resume a race no one played), and the page says so once.
  function drop(why) {
    if (current) {
      if (holds(current)) storage.removeItem(current);
      letGo(current);
    }
    current = null;
    header = null;
    dropped(why);
    return false;
  }

  // A journal with no record after its header (the version line and the
  // directory line) holds no race.
  function holdsARace(text) { return text.split('\n').length > 3; }

  return {
    // A fresh journal of `header` for a new run, held by this tab: a Promise
    // of false when the storage takes none.
    create: function (text) {
      if (!storage) {
        dropped('full');
        return Promise.resolve(false);
      }
      // Newest last by name: the time, then a number against equal times.
      var key = kPrefix + String(Date.now()).padStart(15, '0') + '-' + (++made) + '-' +
                Math.floor(Math.random() * 1e9);
      return hold(key, true).then(function (ok) {
        if (!ok) return false;
        current = key;
        header = text;
        return true;
      });
    },
    // Goes on with a lost run's journal, offered (and so held) by this tab;
    // false when the hold was lost meanwhile.
    take: function (key) {
      if (!holds(key)) return false;
      current = key;
      header = null;
      return true;
    },
    append: function (text) {
      if (!current) return false;
      if (!holds(current)) return drop('taken');
      var before = header !== null ? header : storage.getItem(current);
      if (before === null || !set(current, before + text)) return drop('full');
      header = null;
      return true;
    },
    cut: function (length) {
      if (!current) return false;
      if (header !== null) {
        header = header.substring(0, length);
        return true;
      }
      if (!holds(current)) return drop('taken');
      var before = storage.getItem(current);
      if (before === null || !set(current, before.substring(0, length))) return drop('full');
      return true;
    },
    remove: function () {
      if (current && storage && holds(current)) storage.removeItem(current);
      if (current) letGo(current);
      current = null;
      header = null;
    },
    text: function (key) { return storage ? storage.getItem(key) : null; },
    // The newest journal of a run no longer running, held by this tab for
    // the offer to resume it: a Promise of its key, or null. Journals that
    // hold no race are removed on the way.
    offer: function () {
      if (!storage) return Promise.resolve(null);
      var keys = [];
      for (var i = 0; i < storage.length; ++i) {
        var key = storage.key(i);
        if (key.indexOf(kPrefix) === 0 && key !== current) keys.push(key);
      }
      keys.sort().reverse();
      var next = function () {
        if (!keys.length) return Promise.resolve(null);
        var key = keys.shift();
        return hold(key, false).then(function (ok) {
          if (!ok) return next();
          var text = storage.getItem(key);
          if (text !== null && holdsARace(text)) return key;
          if (text !== null) storage.removeItem(key);
          letGo(key);
          return next();
        });
      };
      return next();
    },
    // The offer of `key` is declined: another tab may offer it.
    decline: function (key) { if (key !== current) letGo(key); },
    // Calls `f` when a run's journal could not be kept, with why: 'full' (the
    // storage did not take it) or 'taken' (another tab holds it now).
    onDropped: function (f) { dropped = f; },
  };
})();
