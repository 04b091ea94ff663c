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
