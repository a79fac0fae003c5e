// The page around the program: the canvas's size, the console, the sound, the
// saved world's buttons, and the start, which waits for the data files, the
// browser's storage and the lock that keeps a second tab off the same save.
//
// The program itself (larvium.js) draws, reads the keys and the mouse, and
// asks the questions; it calls in here through Module.larviumPage.
'use strict';

(function () {
  const SAVE_NAME = 'Larvium.SIM';
  const SAVE_PATH = '/save/' + SAVE_NAME;
  // A save loaded from a file waits under this name until the next start.
  const IMPORT_PATH = '/save/' + SAVE_NAME + '.loaded';
  const LOCK_NAME = 'larvium-saved-world';
  // A reload releases the old page's lock a moment after the new page asks.
  const LOCK_WAIT_MS = 2000;
  const DATA_FILES = ['Larvium.IDF', 'Larvium.IMG'];
  const PICTURE_W = 320;
  const PICTURE_H = 240;  // the 320x200 screen at 4:3

  const canvas = document.getElementById('canvas');
  const screenBox = document.getElementById('screen');
  const consoleBox = document.getElementById('console');
  const dialog = document.getElementById('message');
  const context = canvas.getContext('2d', { alpha: false });

  // --- the console ---

  let consoleLine = null;  // the span that text of the same kind goes on in
  let consoleKind = '';
  function consoleWrite(text, colour, error) {
    const kind = error ? 'error' : colour >= 0 ? 'c' + colour : '';
    if (!consoleLine || kind !== consoleKind) {
      consoleLine = document.createElement('span');
      if (kind) consoleLine.className = kind;
      consoleBox.appendChild(consoleLine);
      consoleKind = kind;
    }
    consoleLine.textContent += text;
    consoleBox.scrollTop = consoleBox.scrollHeight;
  }
  function note(text) {
    consoleLine = null;
    consoleWrite(text + '\n', -1, false);
    consoleLine.className = 'note';
    consoleLine = null;
  }

  // --- the picture: whole device pixels where it fits, always 4:3 ---

  function fitCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const areaW = screenBox.clientWidth * ratio;
    const areaH = screenBox.clientHeight * ratio;
    const whole = Math.floor(Math.min(areaW / PICTURE_W, areaH / PICTURE_H));
    let w, h;
    if (whole >= 1) {
      w = PICTURE_W * whole;
      h = PICTURE_H * whole;
    } else {
      const scale = Math.min(areaW / PICTURE_W, areaH / PICTURE_H);
      w = Math.max(1, Math.floor(PICTURE_W * scale));
      h = Math.max(1, Math.floor(PICTURE_H * scale));
    }
    canvas.style.width = w / ratio + 'px';
    canvas.style.height = h / ratio + 'px';
  }
  new ResizeObserver(fitCanvas).observe(screenBox);
  window.addEventListener('resize', fitCanvas);
  fitCanvas();

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (screenBox.requestFullscreen) {
      screenBox.requestFullscreen().catch(function () {});
    }
    canvas.focus();
  }
  document.getElementById('fullscreen').addEventListener('click', toggleFullscreen);
  // Right clicks are the program's, not the browser's menu.
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });

  // --- sound, once the user has pressed a key or clicked ---

  let audio = null;
  function startAudio() {
    if (audio || !window.Module || !Module.calledRun) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    const frames = 2048;
    const samples = Module._malloc(frames * 2);
    const node = audio.createScriptProcessor(frames, 0, 1);
    node.onaudioprocess = function (e) {
      const out = e.outputBuffer.getChannelData(0);
      Module._larvium_render_tone(samples, out.length, audio.sampleRate);
      const heap = new Int16Array(Module.larviumHeap().buffer, samples, out.length);
      for (let i = 0; i < out.length; ++i) out[i] = heap[i] / 32768;
    };
    node.connect(audio.destination);
    audio.resume().then(function () { Module._larvium_audio_running(1); });
  }
  window.addEventListener('keydown', startAudio, true);
  window.addEventListener('mousedown', startAudio, true);

  // --- the saved world's buttons ---

  function saveBytes() {
    try {
      return Module.FS.readFile(SAVE_PATH);
    } catch (e) {
      return null;
    }
  }

  document.getElementById('download').addEventListener('click', function () {
    const bytes = window.Module && Module.FS ? saveBytes() : null;
    if (!bytes) {
      note('There is no saved world yet: Larvium saves when you quit (Esc, then Y), ' +
           'every minute, and when the page is hidden.');
      return;
    }
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    link.download = SAVE_NAME;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 10000);
  });

  document.getElementById('load-file').addEventListener('change', function (e) {
    const file = e.target.files[0];
    e.target.value = '';
    if (!file || !window.Module || !Module.FS) return;
    file.arrayBuffer().then(function (buffer) {
      // The world that runs now could still save over the file; it waits
      // beside it, and the next start puts it in place.
      Module.FS.writeFile(IMPORT_PATH, new Uint8Array(buffer));
      Module.FS.syncfs(false, function (error) {
        if (error) {
          note('The browser did not keep the loaded file: ' + (error.message || error));
          return;
        }
        note('Loaded ' + file.name + '; Larvium starts again with it.');
        location.reload();
      });
    });
  });

  // Called before the program starts, once the storage has been read in.
  function takeImportedSave(fs, done) {
    let loaded = false;
    try {
      fs.stat(IMPORT_PATH);
      loaded = true;
    } catch (e) {}
    if (!loaded) {
      done();
      return;
    }
    fs.rename(IMPORT_PATH, SAVE_PATH);
    fs.syncfs(false, function () {
      note('The saved world loaded from a file is in place.');
      done();
    });
  }

  // --- messages the program shows above the canvas ---

  function showMessage(title, text) {
    dialog.querySelector('h2').textContent = title;
    dialog.querySelector('pre').textContent = text;
    if (!dialog.open) dialog.showModal();
  }
  dialog.querySelector('button').addEventListener('click', function () {
    dialog.close();
    canvas.focus();
  });

  // --- the start ---

  // The program's command line: ?args=--seed%207 (as typed after larvium).
  // Autosave is on, every minute, unless the line says otherwise.
  function commandLine() {
    const given = new URLSearchParams(location.search).get('args');
    const args = given ? given.trim().split(/\s+/) : [];
    if (args.indexOf('--autosave') < 0) args.unshift('--autosave', '1');
    return args;
  }

  function takeLock() {
    if (!navigator.locks) {
      note('This browser cannot tell whether another tab runs Larvium on the same saved ' +
           'world: run it in one tab only.');
      return Promise.resolve(true);
    }
    return new Promise(function (resolve) {
      const give = new AbortController();
      const timer = setTimeout(function () { give.abort(); }, LOCK_WAIT_MS);
      navigator.locks.request(LOCK_NAME, { signal: give.signal }, function () {
        clearTimeout(timer);
        resolve(true);
        return new Promise(function () {});  // held while the page lives
      }).catch(function () { resolve(false); });
    });
  }

  function fetchData() {
    return Promise.all(DATA_FILES.map(function (name) {
      return fetch(name).then(function (r) {
        if (!r.ok) throw new Error(name + ': ' + r.status + ' ' + r.statusText);
        return r.arrayBuffer();
      });
    })).then(function (buffers) {
      const files = {};
      DATA_FILES.forEach(function (name, i) { files[name] = new Uint8Array(buffers[i]); });
      return files;
    });
  }

  const test = { state: 'starting', exitCode: null };
  window.larviumTest = test;

  const page = {
    canvas: canvas,
    context: context,
    image: context.createImageData(320, 200),
    dataFiles: {},
    consoleWrite: consoleWrite,
    displayOpened: function (open) {
      if (open) canvas.focus();
    },
    toggleFullscreen: toggleFullscreen,
    showMessage: showMessage,
    storageFailed: function (reason) {
      note('The browser\'s storage could not be read (' + reason + '): the saved world ' +
           'will not survive this page.');
    },
    takeImportedSave: takeImportedSave,
    programEnded: function (code) {
      // What the test hook reads after the end is taken while it is there.
      test.finalTick = Module._larvium_tick_count();
      test.finalScreen = test.screenAtLoopEnd();
      test.state = 'ended';
      test.exitCode = code;
      note('Larvium has ended' + (code ? ' (exit code ' + code + ')' : '') +
           '. Reload the page to start it again.');
    },
  };

  // The test hook: the screen memory (palette indices), now and as the main
  // loop left it, the colour registers, what key the program waits for, the
  // tick count, the canvas's own pixels and the console's text.
  test.screen = function () {
    const at = Module._larvium_screen();
    return Array.from(Module.larviumHeap().subarray(at, at + 64000));
  };
  test.screenAtLoopEnd = function () {
    if (test.state === 'ended') return test.finalScreen;
    const at = Module._larvium_screen_at_loop_end();
    return at ? Array.from(Module.larviumHeap().subarray(at, at + 64000)) : null;
  };
  test.colourRegisters = function () {
    const at = Module._larvium_colour_registers();
    return Array.from(Module.larviumHeap().subarray(at, at + 768));
  };
  test.waitingForKey = function () {
    return ['', 'display', 'console'][Module._larvium_waiting_for_key()];
  };
  test.tick = function () {
    if (test.state === 'ended') return test.finalTick;
    return test.state === 'running' ? Module._larvium_tick_count() : 0;
  };
  test.canvasPixels = function () {
    return Array.from(context.getImageData(0, 0, 320, 200).data);
  };
  test.consoleText = function () { return consoleBox.textContent; };

  function start(files) {
    page.dataFiles = files;
    window.Module = {
      arguments: commandLine(),
      larviumPage: page,
      print: function (text) { consoleWrite(text + '\n', -1, false); },
      printErr: function (text) { consoleWrite(text + '\n', -1, true); },
      onRuntimeInitialized: function () { test.state = 'running'; },
      onAbort: function (what) {
        test.state = 'ended';
        note('Larvium stopped: ' + what);
      },
    };
    const script = document.createElement('script');
    script.src = 'larvium.js';
    script.onload = function () { Larvium(window.Module); };
    script.onerror = function () { note('Larvium cannot start: larvium.js did not load.'); };
    document.body.appendChild(script);
  }

  canvas.focus();
  takeLock().then(function (mine) {
    if (!mine) {
      test.state = 'refused';
      note('Larvium already runs in another tab of this browser, on the same saved world. ' +
           'Close that tab (or quit Larvium there with Esc, then Y) and reload this page.');
      return;
    }
    return fetchData().then(start);
  }).catch(function (e) {
    test.state = 'ended';
    note('Larvium cannot start: ' + e.message);
  });
})();
