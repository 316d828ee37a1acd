// The race logs in the browser's storage. Joined to the program's script
// (emcc --pre-js), so it sees the program's file system (FS).
//
// The program writes its log as it does natively (machine/log_file.cpp):
// yymmddRZ.TXT in the current directory, opened for appending, cut at an
// end-of-file mark. Here the current directory is /logs, in memory, filled
// from the storage before the program starts; every write and every cut of
// a file there is saved to the storage at once (localStorage, which saves
// synchronously), so that closing the tab loses nothing already written.
// A write that the storage cannot take fails as a full disk would.
//
// Module.logStore lets the page list, read and delete the stored logs.
Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  var kDirectory = '/logs';
  var kPrefix = 'triven-log:';
  var kEnospc = (typeof ERRNO_CODES !== 'undefined' && ERRNO_CODES['ENOSPC']) || 51;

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

  var write = FS.write, truncate = FS.truncate;
  FS.write = function (stream, buffer, offset, length, position, canOwn) {
    var node = logNode(stream.node);
    var before = node ? node.usedBytes : 0;
    var written = write.apply(FS, arguments);
    if (node && written > 0 && !save(node)) {
      truncate.call(FS, node, before);
      throw new FS.ErrnoError(kEnospc);
    }
    return written;
  };
  FS.truncate = function (path, length) {
    truncate.apply(FS, arguments);
    var node = logNode(typeof path === 'string' ? FS.lookupPath(path).node : path);
    if (node && !save(node)) throw new FS.ErrnoError(kEnospc);
  };

  Module['logStore'] = {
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
