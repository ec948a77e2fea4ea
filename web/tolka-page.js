// The page around tolka's WebAssembly program: fetches the pack into the
// program's file system before it starts, shows its window in the canvas,
// passes the keyboard on, drives its clock from the page's frame callbacks
// and plays its sound through the worklet of tolka-audio.js once the reader
// has clicked or pressed a key (browsers start sound only then).
//
// ?capture=SECONDS keeps the first frame and records the first seconds the
// worklet plays (tests/web reads both).
(function () {
  'use strict';

  const PACK_MAGIC = 'tolka-web-pack 1';
  const FETCH_TIMEOUT_MS = 30000;
  const AUDIO_RATE = 48000;
  // Virtual-key codes of the viewer's keys (platform/window.h), by the
  // page's key codes; letters are their capitals' codes.
  const VIRTUAL_KEYS = { Escape: 0x1b, ArrowLeft: 0x25, ArrowUp: 0x26, ArrowRight: 0x27, ArrowDown: 0x28, F1: 0x70 };

  const canvas = document.getElementById('tolka');
  const context = canvas.getContext('2d');
  const status = document.getElementById('status');
  const query = new URLSearchParams(location.search);
  const captureSeconds = Number(query.get('capture') || 0);

  const page = {
    frames: 0,
    firstFrameMs: null, // performance.now() when the first frame was put: ms since the navigation began
    firstFrame: null,
    audioCapture: null,
    sound: null, // the AudioContext and worklet node, once started
    generation: 0,
    started: false,
    closed: false,
  };
  window.tolkaPage = page;

  function virtualKey(event) {
    if (event.code in VIRTUAL_KEYS) return VIRTUAL_KEYS[event.code];
    const letter = /^Key([A-Z])$/.exec(event.code);
    return letter ? letter[1].charCodeAt(0) : 0;
  }

  function say(text) {
    status.textContent = text;
  }

  // A name of the listing as a path under /pack: '/'-separated, no empty,
  // '.' or '..' parts.
  function safeName(name) {
    const parts = name.split('/');
    return parts.every((part) => part !== '' && part !== '.' && part !== '..') ? parts : null;
  }

  async function fetchBytes(url) {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), FETCH_TIMEOUT_MS);
    try {
      const response = await fetch(url, { signal: abort.signal });
      if (!response.ok) throw new Error(url + ': ' + response.status);
      return new Uint8Array(await response.arrayBuffer());
    } finally {
      clearTimeout(timer);
    }
  }

  // The listing's files, fetched side by side; a file that can't be had is
  // left out (the viewer then treats it as missing).
  async function loadPack(FS) {
    FS.mkdir('/pack');
    let listing = '';
    try {
      listing = new TextDecoder().decode(await fetchBytes('pack.list'));
    } catch (error) {
      console.warn('tolka: no pack listing: ' + error);
    }
    const lines = listing.split('\n');
    if (lines[0] !== PACK_MAGIC) {
      if (listing !== '') console.warn('tolka: pack.list is not a tolka pack listing');
      return;
    }
    FS.writeFile('/pack.list', listing);
    const files = [];
    for (const line of lines) {
      const file = /^file (\d+) (.+)$/.exec(line);
      const parts = file && safeName(file[2]);
      if (parts) files.push(parts);
    }
    await Promise.all(files.map(async (parts) => {
      try {
        const bytes = await fetchBytes('pack/' + parts.map(encodeURIComponent).join('/'));
        if (parts.length > 1) FS.mkdirTree('/pack/' + parts.slice(0, -1).join('/'));
        FS.writeFile('/pack/' + parts.join('/'), bytes);
      } catch (error) {
        console.warn('tolka: ' + error);
      }
    }));
  }

  function frame() {
    if (page.closed) return;
    Module._tolka_web_frame();
    requestAnimationFrame(frame);
  }

  async function startSound() {
    if (page.sound !== null || page.closed) return;
    page.sound = {};
    try {
      const audio = new AudioContext({ sampleRate: AUDIO_RATE, latencyHint: 'playback' });
      await audio.audioWorklet.addModule('tolka-audio.js');
      const node = new AudioWorkletNode(audio, 'tolka-output', { outputChannelCount: [2] });
      node.port.onmessage = (event) => {
        const message = event.data;
        if (message.type === 'played') {
          Module._tolka_web_audio_played(message.generation, message.bytes);
        } else if (message.type === 'captured') {
          page.audioCapture = new Int16Array(message.samples);
        }
      };
      node.connect(audio.destination);
      node.port.postMessage({ type: 'restart', generation: page.generation });
      if (captureSeconds > 0) {
        node.port.postMessage({ type: 'capture', frames: captureSeconds * AUDIO_RATE, generation: page.generation });
      }
      await audio.resume();
      page.sound = { audio, node };
      Module._tolka_web_audio_ready();
      say('');
    } catch (error) {
      say('no sound: ' + error);
    }
  }

  function onKey(event, down) {
    const key = virtualKey(event);
    if (key === 0) return;
    event.preventDefault();
    if (page.started) Module._tolka_web_key(key, down ? 1 : 0);
    if (down) startSound();
  }

  window.addEventListener('keydown', (event) => onKey(event, true));
  window.addEventListener('keyup', (event) => onKey(event, false));
  canvas.addEventListener('pointerdown', () => startSound());

  window.Module = {
    canvas,
    tolkaPage: {
      putPixels(pointer, x, y, width, height) {
        const pixels = new Uint8ClampedArray(Module.HEAPU8.buffer, pointer, width * height * 4);
        context.putImageData(new ImageData(pixels, width, height), x, y);
        if (page.frames++ === 0) {
          page.firstFrameMs = performance.now();
          if (captureSeconds > 0) page.firstFrame = context.getImageData(0, 0, canvas.width, canvas.height);
        }
      },
      closed() {
        page.closed = true;
        if (page.sound && page.sound.audio) page.sound.audio.close();
        say('tolka has ended; reload the page to start it again');
      },
      audioRestart(generation) {
        page.generation = generation;
        if (page.sound && page.sound.node) page.sound.node.port.postMessage({ type: 'restart', generation });
      },
      audioSend(generation, pointer, count) {
        if (!page.sound || !page.sound.node) return;
        const samples = Module.HEAPU8.slice(pointer, pointer + count).buffer;
        page.sound.node.port.postMessage({ type: 'block', generation, samples }, [samples]);
      },
    },
    preRun: [() => {
      Module.addRunDependency('pack');
      loadPack(Module.FS).finally(() => Module.removeRunDependency('pack'));
    }],
    postRun: [() => {
      page.started = true;
      if (page.sound === null) say('click or press a key for sound');
      requestAnimationFrame(frame);
    }],
    // The program could not be fetched or started: said on the page rather
    // than a page that stays at "loading".
    onAbort: (reason) => say('tolka could not start: ' + reason),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  };
})();
