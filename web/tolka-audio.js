// tolka's sound device in the page: an AudioWorklet processor that plays the
// 16-bit stereo blocks the program sends through its port, in order, and
// reports how many bytes of them it has played. Without blocks it plays
// silence, which is not counted. A restart message starts a new generation:
// blocks of an older one are dropped.
// Once a block of the ring (1024 frames, 21 ms): the refills go a block at a
// time, and the program sends 8 blocks ahead.
const REPORT_FRAMES = 1024;

class TolkaOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];
    this.offset = 0; // frames of queue[0] already played
    this.played = 0; // frames of this generation played
    this.reported = 0;
    this.generation = 0;
    this.capture = null; // the first frames of the first generation, when asked for
    this.captured = 0;
    this.port.onmessage = (event) => this.receive(event.data);
  }

  receive(message) {
    if (message.type === 'restart') {
      this.queue = [];
      this.offset = 0;
      this.played = 0;
      this.reported = 0;
      this.generation = message.generation;
    } else if (message.type === 'block' && message.generation === this.generation) {
      this.queue.push(new Int16Array(message.samples));
    } else if (message.type === 'capture') {
      this.capture = new Int16Array(message.frames * 2);
      this.captured = 0;
      this.captureGeneration = message.generation;
    }
  }

  record(left, right) {
    if (this.capture === null || this.generation !== this.captureGeneration) return;
    this.capture[this.captured++] = left;
    this.capture[this.captured++] = right;
    if (this.captured === this.capture.length) {
      this.port.postMessage({ type: 'captured', samples: this.capture.buffer }, [this.capture.buffer]);
      this.capture = null;
    }
  }

  process(inputs, outputs) {
    const left = outputs[0][0];
    const right = outputs[0][1] || outputs[0][0];
    for (let i = 0; i < left.length; ++i) {
      const block = this.queue[0];
      if (block === undefined) {
        left[i] = 0;
        right[i] = 0;
        continue;
      }
      const l = block[this.offset * 2];
      const r = block[this.offset * 2 + 1];
      left[i] = l / 32768;
      right[i] = r / 32768;
      this.record(l, r);
      if (++this.offset * 2 >= block.length) {
        this.queue.shift();
        this.offset = 0;
      }
      ++this.played;
    }
    if (this.played - this.reported >= REPORT_FRAMES) {
      this.reported = this.played;
      this.port.postMessage({ type: 'played', generation: this.generation, bytes: (this.played * 4) >>> 0 });
    }
    return true;
  }
}

registerProcessor('tolka-output', TolkaOutput);
