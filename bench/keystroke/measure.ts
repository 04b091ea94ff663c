// Runs inside the real program on a typing screen: types the passage at a steady pace into the real typing box and,
// in alternating blocks, into a bare textarea laid over it, timing each key to the first painted frame showing it.
import { make_english_passage, typed_after } from "../passage-view/passage";
import { make_floor_box, next_frame, ready_box, type_paced, type ShownState } from "../keystroke_timing";
import { legacy_to_unicode } from "../../ui/typing/legacy_to_unicode";
import { inscript_keys_of, inscript_text_of } from "./inscript_keys";

type Phase = "floor" | "view";

export interface Pace {
  name: string;
  /** Milliseconds between keys. */
  interval: number;
  /** Keys measured per phase in each band. */
  keys: number;
}

export interface Band {
  name: string;
  /** Typed length after the band's last measured key; the band measures the `keys` keys up to it. */
  end: number;
}

interface Cell {
  samples: Record<Phase, number[]>;
  /** Summed script time per phase (the clock's 1 ms steps average out over a cell). */
  script: Record<Phase, number>;
  late_frames: number;
  unseen: number;
}

interface KeystrokeBench {
  status: "idle" | "running" | "done" | "failed";
  error?: string;
  /** By band name, then pace name. */
  cells: Record<string, Record<string, Cell>>;
  /** `block`: keys per phase before switching, so a change in load hits the floor and the screen alike. */
  start(passage: string, box_selector: string, bands: Band[], paces: Pace[], block: number): void;
}

declare global {
  interface Window {
    __keystroke_bench: KeystrokeBench;
    __english_passage: (length: number) => string;
    __unicode_of_legacy: (legacy: string) => string;
    __inscript_keys_of: (text: string) => string;
    __inscript_text_of: (keys: string) => string;
  }
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

const element_ids = new WeakMap<Element, number>();
let next_element_id = 1;
function element_id(element: Element | null): number {
  if (!element) return 0;
  let id = element_ids.get(element);
  if (id === undefined) element_ids.set(element, (id = next_element_id++));
  return id;
}

/** The passage under the caret as drawn: which character holds it and the colours of it and the one before. */
const passage_shown: ShownState = () => {
  const caret = document.querySelector("[data-caret]");
  return `${element_id(caret)} ${caret?.className} ${caret?.previousElementSibling?.className}`;
};

/** Fills the screen's box up to `length` characters in one edit, then lets the passage and its scroll settle. */
async function fill_view(box: HTMLTextAreaElement, typed: string, length: number): Promise<void> {
  box.focus();
  box.setSelectionRange(box.value.length, box.value.length);
  if (box.value.length < length) document.execCommand("insertText", false, typed.slice(box.value.length, length));
  if (box.value !== typed.slice(0, length)) throw new Error("the typing box did not take the text");
  await sleep(800);
}

async function measure_block(
  cell: Cell,
  phase: Phase,
  boxes: Record<Phase, HTMLTextAreaElement>,
  typed: string,
  from: number,
  to: number,
  interval: number,
): Promise<void> {
  boxes.floor.style.display = phase === "floor" ? "block" : "none";
  const box = boxes[phase];
  if (phase === "floor") box.value = typed.slice(0, from - 1);
  else if (box.value !== typed.slice(0, from - 1)) throw new Error("the typing box lost its text");
  await ready_box(box);
  const shown = phase === "view" ? passage_shown : () => null;
  const timings = await type_paced(box, typed.slice(from - 1, to), interval, shown);
  for (const timing of timings) {
    cell.samples[phase].push(timing.total);
    cell.script[phase] += timing.script;
    cell.late_frames += timing.late_frames;
    if (timing.unseen) cell.unseen++;
  }
  if (box.value !== typed.slice(0, to)) throw new Error(`the ${phase} box does not hold the text typed`);
}

window.__english_passage = make_english_passage;
// The text a Unicode Hindi keyboard's typist stands at, for a resumed answer.
window.__unicode_of_legacy = (legacy: string) => legacy_to_unicode(legacy, { keep_unknown: true });
window.__inscript_keys_of = inscript_keys_of;
window.__inscript_text_of = inscript_text_of;
window.__keystroke_bench = {
  status: "idle",
  cells: {},
  start(passage, box_selector, bands, paces, block) {
    this.status = "running";
    const last = Math.max(...bands.map((band) => band.end));
    const typed = typed_after(passage, last);
    void (async () => {
      try {
        const view = document.querySelector<HTMLTextAreaElement>(box_selector);
        if (!view) throw new Error("no typing box on the screen");
        const boxes = { view, floor: make_floor_box(view) };
        const keys = paces.reduce((sum, pace) => sum + pace.keys, 0);
        for (const band of bands) {
          let from = band.end - keys + 1;
          await fill_view(view, typed, from - 1);
          this.cells[band.name] = {};
          for (const pace of paces) {
            const cell: Cell = {
              samples: { floor: [], view: [] },
              script: { floor: 0, view: 0 },
              late_frames: 0,
              unseen: 0,
            };
            this.cells[band.name][pace.name] = cell;
            for (let start = from; start < from + pace.keys; start += block) {
              const to = Math.min(from + pace.keys - 1, start + block - 1);
              // The screen first, so its first key starts the clock before any floor key is timed.
              await measure_block(cell, "view", boxes, typed, start, to, pace.interval);
              await measure_block(cell, "floor", boxes, typed, start, to, pace.interval);
            }
            from += pace.keys;
            await next_frame();
          }
        }
        boxes.floor.remove();
        view.focus();
        this.status = "done";
      } catch (error) {
        this.error = String(error);
        this.status = "failed";
      }
    })();
  },
};
