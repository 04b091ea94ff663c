// @vitest-environment jsdom
// What a key allocates in the page's own script, by function: the exam's and the practice screen's key path (the
// typing box, its events through React, the passage and the live figures after the paint) rendered in jsdom and typed
// KEYS keys from AT characters, under V8's sampling heap profiler keeping every sample, collected or not. V8 is not
// the web view's engine, and jsdom's own DOM work shows beside ours; the page's functions and React's are what to read.
// Run: npx vitest run --config bench/keystroke/vitest.alloc.config.ts
import { Session } from "node:inspector/promises";
import { afterEach, it } from "vitest";
import { act, cleanup, fireEvent, render } from "@testing-library/react";
import { useRef, useState } from "react";
import { make_english_passage } from "../passage-view/passage";
import { ExamPassageCard } from "@/exam/session/ExamPassageCard";
import { ExamTypingArea } from "@/exam/session/ExamTypingArea";
import { PracticeRunningView } from "@/typing/practice/PracticeRunningView";
import { DEFAULT_TYPING_CONDUCT } from "@/typing/conduct/typing_conduct";
import { FULL_PASSAGE_MARKS } from "@/typing/passage_marks";
import { create_value_store } from "@/typing/value_store";

const KEYS = Number(process.env.KEYS ?? 300);
const AT = Number(process.env.AT ?? 3000);
const TOP = Number(process.env.TOP ?? 25);
const passage = make_english_passage(7000);

afterEach(cleanup);

function ExamKeyPath() {
  const [typed] = useState(() => create_value_store(""));
  const area = useRef<HTMLTextAreaElement>(null);
  return (
    <>
      <ExamPassageCard
        content={passage}
        typed={typed}
        hindi={false}
        hindiFontSize={24}
        englishFontSize={24}
        marks={FULL_PASSAGE_MARKS}
      />
      <ExamTypingArea
        typed={typed}
        hindi={false}
        fontSize={24}
        disabled={false}
        onEdit={(text) => typed.set(text)}
        areaRef={area}
        conduct={DEFAULT_TYPING_CONDUCT}
        passageWords={1200}
      />
    </>
  );
}

const frame = () => act(() => new Promise<void>((resolve) => setTimeout(resolve, 2)));

async function type_keys(box: HTMLTextAreaElement, from: number, keys: number) {
  for (let i = from; i < from + keys; i++) {
    const key = passage[i];
    fireEvent.keyDown(box, { key });
    fireEvent.keyPress(box, { key, charCode: key.charCodeAt(0) });
    fireEvent.input(box, { target: { value: passage.slice(0, i + 1), selectionStart: i + 1, selectionEnd: i + 1 } });
    fireEvent.keyUp(box, { key });
    await frame();
  }
}

interface Node {
  callFrame: { functionName: string; url: string; lineNumber: number };
  selfSize: number;
  children: Node[];
}

function where(url: string) {
  const at = url.indexOf("/node_modules/");
  if (at >= 0)
    return url
      .slice(at + 14)
      .split("/")
      .slice(0, 1)
      .join("/");
  return url.replace(/^.*keys-garbage\//, "").replace(/^file:\/\//, "");
}

async function profile(name: string, box: HTMLTextAreaElement) {
  await type_keys(box, 0, AT);
  const session = new Session();
  session.connect();
  await session.post("HeapProfiler.enable");
  await session.post("HeapProfiler.startSampling", {
    samplingInterval: 256,
    includeObjectsCollectedByMajorGC: true,
    includeObjectsCollectedByMinorGC: true,
  });
  await type_keys(box, AT, KEYS);
  const { profile: tree } = (await session.post("HeapProfiler.stopSampling")) as unknown as { profile: { head: Node } };
  session.disconnect();
  const by_function = new Map<string, number>();
  const by_place = new Map<string, number>();
  const walk = (node: Node) => {
    const { functionName, url, lineNumber } = node.callFrame;
    const key = `${functionName || "(anonymous)"} ${where(url)}:${lineNumber + 1}`;
    by_function.set(key, (by_function.get(key) ?? 0) + node.selfSize);
    const place = url === "" ? "(engine)" : where(url).split(":")[0].split("/").slice(0, 2).join("/");
    by_place.set(place, (by_place.get(place) ?? 0) + node.selfSize);
    for (const child of node.children) walk(child);
  };
  walk(tree.head);
  const per_key = (bytes: number) => `${(bytes / KEYS / 1024).toFixed(2)} KB`;
  const total = [...by_function.values()].reduce((a, b) => a + b, 0);
  const lines = [`${name}: ${per_key(total)} a key sampled, ${KEYS} keys from ${AT} characters`];
  lines.push("  by place:");
  for (const [place, bytes] of [...by_place].sort((a, b) => b[1] - a[1]).slice(0, 12))
    lines.push(`    ${per_key(bytes)} ${place}`);
  lines.push("  by function (self):");
  for (const [fn, bytes] of [...by_function].sort((a, b) => b[1] - a[1]).slice(0, TOP))
    lines.push(`    ${per_key(bytes)} ${fn}`);
  console.log(lines.join("\n"));
}

it("exam English", async () => {
  const { container } = render(<ExamKeyPath />);
  await profile("exam English", container.querySelector("textarea")!);
});

it("practice English", async () => {
  const { container } = render(
    <PracticeRunningView
      passage={{ id: 1, title: "Bench", language: "English", content: passage, difficulty_level: "Hard" } as never}
      hindi={false}
      limitSeconds={0}
      hindiStyle={{ fontSize: 24 }}
      englishStyle={{ fontSize: 24 }}
      conduct={DEFAULT_TYPING_CONDUCT}
      onFinish={() => {}}
      onRestart={() => {}}
    />,
  );
  await profile("practice English", container.querySelector("textarea")!);
});
