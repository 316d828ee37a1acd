// The race logs in the browser's storage. Joined to the program's script
// (emcc --pre-js), so it sees the program's file system (FS).
//
// The program writes its log as it does natively (machine/log_file.cpp):
// yymmddRZ.TXT in the current directory, opened for appending, cut at an
// end-of-file mark. Here the current directory is /logs, in memory, filled
// from the storage before the program starts. The storage is the log's
// truth, shared by every tab of the page: the program's files
// (web/page_files.cpp) take the lock of the logs (a Web Lock) for each write
// and cut, read the file again from the storage, make the change and save
// the file before the lock goes, so that two tabs logging the same day add
// to each other's text rather than each save its own copy over the other's;
// and closing the tab loses nothing already written (localStorage saves
// synchronously). A page without Web Locks reads and saves in one go
// without a lock: the storage itself has no lock to offer.
// A write that the storage cannot take fails as a full disk would.
//
// Module.logStore lets the page list, read and delete the stored logs.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var kDirectory = '/logs';
  var kPrefix = 'triven-log:';

  function bytesOf(text) {
    var bytes = new Uint8Array(text.length);
    for (var i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xFF;
    return bytes;
  }
  // The bytes as a string of code units 0-255, as localStorage keeps text.
  function textOf(bytes) {
    var parts = [];
    for (var i = 0; i < bytes.length; i += 0x2000)
      parts.push(String.fromCharCode.apply(null, bytes.subarray(i, i + 0x2000)));
    return parts.join('');
  }
  // No storage (a browser that refuses it to this page): nothing is
  // listed, and every write of a log fails.
  var storage = null;
  try {
    storage = window.localStorage;
    storage.getItem(kPrefix);
  } catch (e) {
    storage = null;
  }

  function storedNames() {
    var names = [];
    for (var i = 0; storage && i < storage.length; ++i) {
      var key = storage.key(i);
      if (key.indexOf(kPrefix) === 0) names.push(key.substring(kPrefix.length));
    }
    return names.sort();
  }
  function isLogName(name) { return /^[^\/]+$/.test(name); }

  FS.mkdir(kDirectory);
  var directory = FS.lookupPath(kDirectory).node;
  storedNames().forEach(function (name) {
    if (isLogName(name))
      FS.writeFile(kDirectory + '/' + name, bytesOf(storage.getItem(kPrefix + name)));
  });
  FS.chdir(kDirectory);

  // The file's node when it is still a file of the log directory.
  function logNode(node) {
    if (!node || node.parent !== directory || !FS.isFile(node.mode)) return null;
    try {
      return FS.lookupNode(directory, node.name) === node ? node : null;
    } catch (e) {
      return null;  // deleted meanwhile
    }
  }
  function contents(node) {
    return node.contents ? node.contents.subarray(0, node.usedBytes) : new Uint8Array(0);
  }
  var changed = function () {};
  // Saves the file; false when the storage cannot take it.
  function save(node) {
    try {
      storage.setItem(kPrefix + node.name, textOf(contents(node)));
    } catch (e) {
      return false;
    }
    changed();
    return true;
  }
  // The file as the storage holds it now (empty when no tab has it), when
  // it is still a log of the directory.
  function reload(node) {
    var text = storage ? storage.getItem(kPrefix + node.name) : null;
    var bytes = text === null ? new Uint8Array(0) : bytesOf(text);
    node.contents = bytes;
    node.usedBytes = bytes.length;
  }
  function streamNode(fd) {
    var stream = FS.getStream(fd);
    return stream ? logNode(stream.node) : null;
  }

  var webLocks = !!(navigator.locks && navigator.locks.request);
  var unlock = null;
  Module['logStore'] = {
    // The lock of the logs, for a change: a Promise kept once it is held.
    lock: function () {
      if (!webLocks) return Promise.resolve();
      return new Promise(function (held) {
        navigator.locks.request('triven-logs', function () {
          return new Promise(function (letGo) {
            unlock = letGo;
            held();
          });
        });
      });
    },
    unlock: function () {
      var f = unlock;
      unlock = null;
      if (f) f();
    },
    // For the file open as `fd`: true when it is a log, which is then read
    // again from the storage.
    reload: function (fd) {
      var node = streamNode(fd);
      if (node) reload(node);
      return !!node;
    },
    // Saves the log open as `fd` after a change; false when the storage
    // cannot take it, and the file is then as the storage still holds it.
    save: function (fd) {
      var node = streamNode(fd);
      if (!node) return true;
      if (save(node)) return true;
      reload(node);
      return false;
    },
    // The stored logs: [{name, size}], by name.
    list: function () {
      return storedNames().map(function (name) {
        return { name: name, size: storage.getItem(kPrefix + name).length };
      });
    },
    // The exact bytes of a stored log.
    bytes: function (name) {
      var text = storage ? storage.getItem(kPrefix + name) : null;
      return text === null ? null : bytesOf(text);
    },
    // Deletes a log from the storage and from the program's directory; a log
    // the program still has open keeps its writes from then on to itself.
    remove: function (name) {
      if (storage) storage.removeItem(kPrefix + name);
      try {
        FS.unlink(kDirectory + '/' + name);
      } catch (e) {
        // not in the directory
      }
      changed();
    },
    // Calls `f` after every change.
    onChange: function (f) { changed = f; },
  };
});
