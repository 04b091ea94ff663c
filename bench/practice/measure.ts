// Runs inside the real program on the practice screen's running view: types the passage into the real typing box
// and, in alternate blocks, into a bare textarea laid over it, timing each keystroke to the painted frame.
import { typed_after } from "../passage-view/passage";
import { make_floor_box, ready_box, time_keystroke } from "../keystroke_timing";

type Phase = "floor" | "view";
/** Keystrokes measured per phase before switching, so load on the machine hits both phases alike. */
const BLOCK = 250;

interface PracticeBench {
  status: "idle" | "running" | "done" | "failed";
  samples: Record<Phase, number[]>;
  script: Record<Phase, number[]>;
  error?: string;
  /**
   * Measures keystrokes `first`..`last` of `passage` (the typed text's length after each) in the typing box that
   * `box_selector` finds (the practice screen's by default).
   */
  start(passage: string, first: number, last: number, box_selector?: string): void;
}

declare global {
  interface Window {
    __practice_bench: PracticeBench;
  }
}

async function measure_block(
  bench: PracticeBench,
  phase: Phase,
  boxes: Record<Phase, HTMLTextAreaElement>,
  typed: string,
  from: number,
  to: number,
): Promise<void> {
  boxes.floor.style.display = phase === "floor" ? "block" : "none";
  const box = boxes[phase];
  if (phase === "floor") box.value = typed.slice(0, from - 1);
  else if (box.value !== typed.slice(0, from - 1)) throw new Error("the typing box lost its text");
  await ready_box(box);
  for (let length = from; length <= to; length++) {
    const { total, script } = await time_keystroke(typed.charAt(length - 1));
    bench.samples[phase].push(total);
    bench.script[phase].push(script);
    if (box.value.length !== length)
      throw new Error(`${phase} box holds ${box.value.length} characters, not ${length}`);
  }
}

window.__practice_bench = {
  status: "idle",
  samples: { floor: [], view: [] },
  script: { floor: [], view: [] },
  start(passage, first, last, box_selector = "[data-slot=practice-typing-box]") {
    this.status = "running";
    const typed = typed_after(passage, last);
    void (async () => {
      try {
        const view = document.querySelector<HTMLTextAreaElement>(box_selector);
        if (!view) throw new Error("no typing box on the screen");
        const boxes = { view, floor: make_floor_box(view) };
        for (let from = first; from <= last; from += BLOCK) {
          const to = Math.min(last, from + BLOCK - 1);
          await measure_block(this, "floor", boxes, typed, from, to);
          await measure_block(this, "view", boxes, typed, from, to);
        }
        boxes.floor.remove();
        this.status = "done";
      } catch (error) {
        this.error = String(error);
        this.status = "failed";
      }
    })();
  },
};
