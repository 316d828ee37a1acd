// The journals of runs in the browser's storage, beside the logs. Joined to
// the program's script (emcc --pre-js), as web/log_store.js.
//
// One journal a run, as the native program keeps in its state folder
// (machine/journal_readme.h has the format), each under its own key in
// localStorage, saved at every record. A tab holds a lock (Web Locks) on its
// run's journal for as long as it runs, so that another tab never offers to
// resume a race that is still being played.
Module['journalStore'] = (function () {
  var kPrefix = 'triven-journal:';
  var storage = null;
  try {
    storage = window.localStorage;
    storage.getItem(kPrefix);
  } catch (e) {
    storage = null;
  }
  var current = null;
  var release = null;
  var made = 0;

  function hold(key) {
    if (release) release();
    release = null;
    if (!navigator.locks) return;
    navigator.locks.request(key, function () {
      return new Promise(function (resolve) { release = resolve; });
    });
  }
  function set(key, text) {
    try {
      storage.setItem(key, text);
      return true;
    } catch (e) {
      return false;
    }
  }

  return {
    // A fresh journal holding `header`; false when the storage takes none.
    create: function (header) {
      if (!storage) return false;
      // Newest last by name: the time, then a number against equal times.
      var key = kPrefix + String(Date.now()).padStart(15, '0') + '-' + (++made) + '-' +
                Math.floor(Math.random() * 1e9);
      if (!set(key, header)) return false;
      current = key;
      hold(key);
      return true;
    },
    // Goes on with a lost run's journal.
    take: function (key) {
      current = key;
      hold(key);
    },
    append: function (text) {
      var held = current && storage.getItem(current);
      return held !== null && held !== undefined && set(current, held + text);
    },
    cut: function (length) {
      var held = current && storage.getItem(current);
      return held !== null && held !== undefined && set(current, held.substring(0, length));
    },
    remove: function () {
      if (current && storage) storage.removeItem(current);
      current = null;
      if (release) release();
      release = null;
    },
    text: function (key) { return storage ? storage.getItem(key) : null; },
    // The journals of runs no longer running, newest first.
    unfinished: function () {
      if (!storage) return Promise.resolve([]);
      var held = navigator.locks ? navigator.locks.query() : Promise.resolve({ held: [] });
      return held.then(function (state) {
        var names = (state.held || []).map(function (lock) { return lock.name; });
        var keys = [];
        for (var i = 0; i < storage.length; ++i) {
          var key = storage.key(i);
          if (key.indexOf(kPrefix) === 0 && key !== current && names.indexOf(key) < 0)
            keys.push(key);
        }
        return keys.sort().reverse();
      });
    },
  };
})();
