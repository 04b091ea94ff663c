import { useState } from "react";
import { createRoot } from "react-dom/client";
import { flushSync } from "react-dom";
import "./bench.css";
import { PassageView } from "@/typing/PassageView";
import { LEGACY_HINDI_FONT_STACK } from "@/content/languages";
import { make_passage, typed_after } from "./passage";
import { ready_box, time_keystroke } from "../keystroke_timing";

const PASSAGE_LENGTH = 7000;
const HINDI_FONT_SIZE_PX = 36;
/** Keystrokes measured per phase before switching, so load on the machine hits both phases alike. */
const BLOCK = 250;
const passage = make_passage(PASSAGE_LENGTH);

type Phase = "floor" | "view";

interface BenchState {
  status: "idle" | "running" | "done" | "failed";
  /** Keystroke to painted frame, per phase. */
  samples: Record<Phase, number[]>;
  /** The part of each sample spent in script: the input handler, React's render and commit, the scroll. */
  script: Record<Phase, number[]>;
  error?: string;
  /** Measures keystrokes `first`..`last` (the typed text's length after each). */
  start: (first: number, last: number) => void;
}

declare global {
  interface Window {
    __bench: BenchState;
  }
}

let set_page: (withView: boolean, typed: string) => void = () => {};

function BenchPage() {
  const [typed, setTyped] = useState("");
  const [withView, setWithView] = useState(false);
  set_page = (show, text) => {
    flushSync(() => {
      setWithView(show);
      setTyped(text);
    });
  };
  return (
    <div className="mx-auto max-w-4xl space-y-4 p-6">
      {withView && (
        <PassageView
          rawContent={passage}
          typed={typed}
          hindi={true}
          devlysStyle={{ fontFamily: LEGACY_HINDI_FONT_STACK, fontSize: HINDI_FONT_SIZE_PX }}
        />
      )}
      <textarea
        id="typing-box"
        className="h-40 w-full rounded border p-2"
        spellCheck={false}
        value={typed}
        onChange={(event) => setTyped(event.target.value)}
      />
    </div>
  );
}

/**
 * Types keystrokes `from`..`to` into the focused typing box, one at the start of each frame, and
 * measures from the input event until the frame showing it has been laid out and painted.
 */
async function measure_block(phase: Phase, from: number, to: number): Promise<void> {
  set_page(phase === "view", typed_after(passage, from - 1));
  const box = document.getElementById("typing-box") as HTMLTextAreaElement;
  await ready_box(box);
  for (let length = from; length <= to; length++) {
    const { total, script } = await time_keystroke(typed_after(passage, length).charAt(length - 1));
    window.__bench.script[phase].push(script);
    window.__bench.samples[phase].push(total);
    if (box.value.length !== length)
      throw new Error(`typing box holds ${box.value.length} characters, expected ${length}`);
  }
}

// Mounted before the driver can see the bench, so the first block finds the typing box.
flushSync(() => createRoot(document.getElementById("root")!).render(<BenchPage />));

window.__bench = {
  status: "idle",
  samples: { floor: [], view: [] },
  script: { floor: [], view: [] },
  start(first, last) {
    this.status = "running";
    void (async () => {
      try {
        for (let from = first; from <= last; from += BLOCK) {
          const to = Math.min(last, from + BLOCK - 1);
          await measure_block("floor", from, to);
          await measure_block("view", from, to);
        }
        this.status = "done";
      } catch (error) {
        this.error = String(error);
        this.status = "failed";
      }
    })();
  },
};
