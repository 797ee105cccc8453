// The page's half of the Web Audio device (platform/web/web_audio.cpp), linked in with
// --js-library. One device at a time. talkisle_audio_open gives the context's rate, or 0 with
// the reason in `why`.
mergeInto(LibraryManager.library, {
  $TalkisleAudio: {
    ctx: null,
    node: null,
    fill: null,       // the device's fill, called with `self`
    self: 0,
    buffer: 0,        // the heap address of its samples
    frames: 0,
    view: null,       // a view of them, made again only when the heap grows
    paused: false,    // by the game (a hidden page)
    unlocked: false,  // a gesture has asked for sound
    clock: 0,         // the silent timer's id while the context does not run
    clockStart: 0,
    clockFills: 0,
    warned: false,
    listening: false,
    debug: null,      // globalThis.talkisle.audio, for tests and the curious
    gestures: ['pointerdown', 'touchend', 'keydown'],

    samples: function () {
      var A = TalkisleAudio;
      if (!A.view || A.view.buffer !== HEAPF32.buffer)
        A.view = HEAPF32.subarray(A.buffer >> 2, (A.buffer >> 2) + A.frames);
      return A.view;
    },

    // The context's callback: the mixer fills the heap, the node plays a copy.
    process: function (event) {
      var A = TalkisleAudio;
      A.fill(A.self);
      var samples = A.samples();
      event.outputBuffer.getChannelData(0).set(samples);
      A.debug.fills++;
      for (var i = 0; i < samples.length; i++) {
        if (samples[i] !== 0) {
          A.debug.audible++;
          break;
        }
      }
    },

    // While the context does not run, the mixer still moves on in real time, unheard.
    tick: function () {
      var A = TalkisleAudio;
      var due = Math.floor((performance.now() - A.clockStart) / 1000 * A.ctx.sampleRate / A.frames);
      // After a stall (a throttled timer) catch up a little, not with seconds of mixing.
      if (due - A.clockFills > 4) A.clockFills = due - 4;
      for (; A.clockFills < due; A.clockFills++) {
        A.fill(A.self);
        A.debug.unheard++;
      }
    },

    setClock: function (on) {
      var A = TalkisleAudio;
      if (on && !A.clock) {
        A.clockStart = performance.now();
        A.clockFills = 0;
        A.clock = setInterval(A.tick, 1000 * A.frames / A.ctx.sampleRate / 2);
      } else if (!on && A.clock) {
        clearInterval(A.clock);
        A.clock = 0;
      }
    },

    // Runs when it may: after a gesture, while the game is not paused.
    sync: function () {
      var A = TalkisleAudio;
      var ctx = A.ctx;
      if (!ctx) return;
      A.debug.state = ctx.state;
      // A browser that lets pages play at once needs no gesture, now or after a pause.
      if (ctx.state === 'running') A.unlocked = true;
      if (A.paused) {
        if (ctx.state === 'running') ctx.suspend();
      } else if (A.unlocked && ctx.state !== 'running' && ctx.state !== 'closed') {
        ctx.resume().catch(function () {});
      }
      A.setClock(!A.paused && ctx.state !== 'running');
      // Listening for as long as it does not run: a phone may interrupt it (a call) and want
      // another touch to start it again.
      A.listen(ctx.state !== 'running' && ctx.state !== 'closed');
    },

    unlock: function () {
      var A = TalkisleAudio;
      A.unlocked = true;
      A.sync();
      // A browser with nowhere to play keeps the context suspended: say so once.
      setTimeout(function () {
        if (A.ctx && !A.warned && !A.paused && A.ctx.state !== 'running') {
          A.warned = true;
          err('sound: the browser did not start its audio (still "' + A.ctx.state + '" after a touch); playing silent');
        }
      }, 3000);
    },

    listen: function (on) {
      var A = TalkisleAudio;
      if (typeof window != 'object' || A.listening === on) return;
      A.listening = on;
      A.gestures.forEach(function (name) {
        if (on) window.addEventListener(name, A.unlock, { capture: true, passive: true });
        else window.removeEventListener(name, A.unlock, { capture: true, passive: true });
      });
    },
  },

  talkisle_audio_open__deps: ['$TalkisleAudio'],
  talkisle_audio_open: function (fill, self, buffer, frames, rate, why, whySize) {
    var A = TalkisleAudio;
    var fail = function (text) {
      stringToUTF8(text, why, whySize);
      return 0;
    };
    var Context = typeof window == 'object' && (window.AudioContext || window.webkitAudioContext);
    if (!Context) return fail('this browser has no Web Audio');
    // At the mixer's rate where the browser takes one (older ones do not, or ignore it, and
    // play at their own: the device converts then).
    var ctx;
    try {
      ctx = new Context({ sampleRate: rate });
    } catch (e) {
      try {
        ctx = new Context();
      } catch (e2) {
        return fail('the browser will not make an audio context: ' + e2.message);
      }
    }
    var node;
    try {
      node = ctx.createScriptProcessor(frames, 0, 1);
    } catch (e) {
      ctx.close();
      return fail('the browser will not make an audio processor: ' + e.message);
    }
    A.ctx = ctx;
    A.node = node;
    A.listening = false;
    A.fill = wasmTable.get(fill);
    A.self = self;
    A.buffer = buffer;
    A.frames = frames;
    A.view = null;
    A.unlocked = false;
    A.warned = false;
    var page = globalThis.talkisle || (globalThis.talkisle = {});
    A.debug = page.audio = { state: ctx.state, rate: ctx.sampleRate, frames: frames, fills: 0, audible: 0, unheard: 0 };
    node.onaudioprocess = A.process;
    node.connect(ctx.destination);
    ctx.onstatechange = A.sync;
    A.sync();
    return ctx.sampleRate;
  },

  talkisle_audio_pause__deps: ['$TalkisleAudio'],
  talkisle_audio_pause: function (paused) {
    TalkisleAudio.paused = !!paused;
    TalkisleAudio.sync();
  },

  talkisle_audio_close__deps: ['$TalkisleAudio'],
  talkisle_audio_close: function () {
    var A = TalkisleAudio;
    if (!A.ctx) return;
    A.listen(false);
    A.setClock(false);
    A.node.onaudioprocess = null;
    A.node.disconnect();
    A.ctx.onstatechange = null;
    A.ctx.close();
    A.debug.state = 'closed';
    A.ctx = A.node = A.fill = A.view = null;
  },
});
