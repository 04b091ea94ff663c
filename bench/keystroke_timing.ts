// Keystroke-to-paint timing in the web view, shared by the typing benchmarks.

export function next_frame(): Promise<number> {
  return new Promise((resolve) => requestAnimationFrame(resolve));
}

// One channel for the whole run: ports left open pile up in WebKit and slow every later message.
const channel = new MessageChannel();
let rendered: ((time: number) => void) | null = null;
channel.port1.onmessage = () => rendered?.(performance.now());

/** Resolves in the first task after the current one, so after the frame being rendered has been painted. */
export function after_rendering(): Promise<number> {
  return new Promise((resolve) => {
    rendered = resolve;
    channel.port2.postMessage(null);
  });
}

export interface KeystrokeTiming {
  /** From the input event until the frame showing it has been laid out and painted. */
  total: number;
  /** The part spent in script: the input handler, React's render and commit, effects run in microtasks. */
  script: number;
}

/** Puts the caret at the end of the box and lets two frames settle. */
export async function ready_box(box: HTMLTextAreaElement): Promise<void> {
  box.focus();
  box.setSelectionRange(box.value.length, box.value.length);
  await next_frame();
  await next_frame();
}

/** Types one character into the focused box at the start of a frame, as a key press would, and times it. */
export async function time_keystroke(character: string): Promise<KeystrokeTiming> {
  await next_frame();
  const start = performance.now();
  // Inserted at the caret as a typed key is, with the input event that React turns into onChange.
  document.execCommand("insertText", false, character);
  await Promise.resolve();
  const script = performance.now() - start;
  return { total: (await after_rendering()) - start, script };
}

/** A plain textarea over the typing box: same place, size and font, no React and no passage view reacting. */
export function make_floor_box(model: HTMLTextAreaElement): HTMLTextAreaElement {
  const box = document.createElement("textarea");
  const rect = model.getBoundingClientRect();
  const look = getComputedStyle(model);
  Object.assign(box.style, {
    position: "fixed",
    left: `${rect.left}px`,
    top: `${rect.top}px`,
    width: `${rect.width}px`,
    height: `${rect.height}px`,
    margin: "0",
    padding: "0",
    border: "0",
    outline: "none",
    resize: "none",
    background: "white",
    zIndex: "1000",
    fontFamily: look.fontFamily,
    fontSize: look.fontSize,
    lineHeight: look.lineHeight,
    letterSpacing: look.letterSpacing,
    display: "none",
  });
  box.spellcheck = false;
  document.body.append(box);
  return box;
}

/** What the screen shows for the typed text, or null when nothing on screen must follow the box (the floor). */
export type ShownState = () => string | null;

/** Frames a keystroke may wait for the screen to show it before it counts as never shown. */
const MAX_FRAMES = 4;

export interface PacedKeystroke {
  /** From the moment the key was due until the end of the first painted frame that shows it. */
  total: number;
  /** Frames rendered after the key that did not yet show it (a deferred update pays for them here). */
  late_frames: number;
  /** The screen never showed a change within the allowed frames (a key with nothing to show, like a second space). */
  unseen: boolean;
  /** Time in script handling the key: its events, React's render and commit, the effects run with them. */
  script: number;
}

// Frame ends, first in first out, on a channel of their own.
const frame_channel = new MessageChannel();
const frame_ends: ((time: number) => void)[] = [];
frame_channel.port1.onmessage = () => frame_ends.shift()?.(performance.now());

interface InFlight {
  due: number;
  script: number;
  before: string | null;
  frames: number;
  done(timing: PacedKeystroke): void;
}

/**
 * Types `text` into the box one key every `interval` ms on the page clock, as timer-driven key presses (keydown, the
 * inserted text with its input event, keyup) that arrive whatever the screen is doing, so several may land in one
 * frame. Each key is timed from when it was due to the end of the first painted frame whose content shows it
 * (checked at the start of each frame, before it is laid out and painted): the wait for that frame counts, and so
 * does any delay before the key could be handled.
 */
export function type_paced(
  box: HTMLTextAreaElement,
  text: string,
  interval: number,
  shown: ShownState,
): Promise<PacedKeystroke[]> {
  const keys = [...text];
  const in_flight: InFlight[] = [];
  const timings: Promise<PacedKeystroke>[] = [];
  const first_due = performance.now() + interval;
  let frame_loop = false;

  const on_frame = () => {
    const now = shown();
    const finished = in_flight.filter((key) => {
      key.frames++;
      return key.before === null || now !== key.before || key.frames >= MAX_FRAMES;
    });
    if (finished.length > 0) {
      frame_ends.push((painted) => {
        for (const key of finished) {
          key.done({
            total: painted - key.due,
            late_frames: key.frames - 1,
            script: key.script,
            unseen: key.before !== null && key.frames >= MAX_FRAMES && shown() === key.before,
          });
        }
      });
      frame_channel.port2.postMessage(null);
      for (const key of finished) in_flight.splice(in_flight.indexOf(key), 1);
    }
    frame_loop = in_flight.length > 0;
    if (frame_loop) requestAnimationFrame(on_frame);
  };

  keys.forEach((character, index) => {
    const due = first_due + index * interval;
    timings.push(
      new Promise((done) => {
        setTimeout(
          () => {
            const before = shown();
            const start = performance.now();
            const key = { key: character, bubbles: true, cancelable: true };
            box.dispatchEvent(new KeyboardEvent("keydown", key));
            document.execCommand("insertText", false, character);
            box.dispatchEvent(new KeyboardEvent("keyup", key));
            in_flight.push({ due, script: performance.now() - start, before, frames: 0, done });
            if (!frame_loop) {
              frame_loop = true;
              requestAnimationFrame(on_frame);
            }
          },
          Math.max(0, due - performance.now()),
        );
      }),
    );
  });
  return Promise.all(timings);
}
