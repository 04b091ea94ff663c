// @vitest-environment jsdom
import { useState } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import { act, cleanup, configure, fireEvent, render, screen, waitFor } from "@testing-library/react";
import type { PracticePassage } from "@/content/practice_passage";
import { button_named } from "@/testing/button_named";
import { use_ready_database } from "@/testing/ready_database";
import { control_character_message, MAX_TYPING_TEXT_CHARACTERS, too_long_message } from "@/typing/text_limits";
import { PassageEditorDialog } from "./PassageEditorDialog";

const fixture = use_ready_database();

// Each step waits on the real host, which is slower while other test files run beside this one.
configure({ asyncUtilTimeout: 5000 });

afterEach(cleanup);

// Radix scrolls the chosen option into view; jsdom does not lay anything out.
beforeAll(() => {
  Element.prototype.scrollIntoView ??= () => {};
});

beforeEach(async () => {
  await fixture.db.execute("DELETE FROM practice_master");
});

const HINDI_PASSAGE: PracticePassage = {
  id: 900,
  title: "Bharat",
  language: "Hindi",
  content: "Hkkjr gekjk ns'k gSA",
  difficulty_level: "Hard",
};

interface Harness {
  passage?: PracticePassage | null;
  language?: string;
  onSaved?: (id: number, language: string) => Promise<void>;
}

/** The dialog as the practice screen holds it: a button opens it for a new passage or for `passage`. */
function Host({ passage = null, language = "English", onSaved = async () => {} }: Harness) {
  const [open, set_open] = useState(false);
  const [editing, set_editing] = useState<PracticePassage | null>(null);
  return (
    <>
      <button onClick={() => (set_editing(null), set_open(true))}>new</button>
      <button onClick={() => (set_editing(passage), set_open(true))}>edit</button>
      <output data-testid="open">{String(open)}</output>
      <PassageEditorDialog
        open={open}
        onOpenChange={set_open}
        passage={editing}
        defaultLanguage={language}
        onSaved={onSaved}
      />
    </>
  );
}

const field = (label: string) => screen.getByLabelText<HTMLInputElement & HTMLTextAreaElement>(label);
const press = (name: string) => fireEvent.click(button_named(name));
const is_open = () => screen.getByTestId("open").textContent === "true";
const error_box = () => document.querySelector("[role=alert]")?.textContent ?? null;

function type_in(label: string, value: string) {
  fireEvent.change(field(label), { target: { value } });
}

async function choose_file(file: Blob & { name: string }) {
  await act(async () => {
    fireEvent.change(field("Load from .txt"), { target: { files: [file] } });
  });
}

const text_file = (name: string, bytes: number[]) => new File([new Uint8Array(bytes)], name, { type: "text/plain" });

describe("PassageEditorDialog loading a text file", () => {
  it.each([
    ["", "Letter 7.TXT", "Letter 7"],
    ["My letter", "Letter 7.TXT", "My letter"],
    [" ", "notes.txt", " "],
    ["", "draft.txt.bak", "draft.txt.bak"],
  ])("with the title %j, %j gives the title %j", async (title, name, expected) => {
    render(<Host />);
    press("new");
    type_in("Title", title);
    await choose_file(text_file(name, [0x48, 0x6b, 0x6b, 0x6a, 0x72]));
    await waitFor(() => expect(field("Text").value).toBe("Hkkjr"));
    expect(field("Title").value).toBe(expected);
  });

  it("replaces typed text with the decoded file, counts it and keeps the language", async () => {
    render(<Host />);
    press("new");
    type_in("Text", "typed before");
    expect(screen.getByText("12 characters")).toBeTruthy();
    await choose_file(text_file("legacy.txt", [0x48, 0x96, 0x97, 0x81, 0xa0, 0x0d, 0x0a, 0x6b]));
    await waitFor(() => expect(field("Text").value).toBe("H\u2013\u2014\u0081\u00a0\nk"));
    expect(screen.getByText("7 characters")).toBeTruthy();
    expect(screen.getByLabelText("Language").textContent).toBe("English");
  });

  it("keeps the form and says so when the file cannot be read; a later good file leaves the message", async () => {
    render(<Host />);
    press("new");
    type_in("Title", "Kept");
    type_in("Text", "kept text");
    const broken = Object.assign(new Blob(["x"]), {
      name: "broken.txt",
      arrayBuffer: () => Promise.reject(new Error("EIO")),
    });
    await choose_file(broken);
    await waitFor(() => expect(error_box()).toBe("Could not read the selected file."));
    expect([field("Title").value, field("Text").value]).toEqual(["Kept", "kept text"]);
    await choose_file(text_file("good.txt", [0x61]));
    await waitFor(() => expect(field("Text").value).toBe("a"));
    expect(error_box()).toBe("Could not read the selected file.");
  });
});

describe("PassageEditorDialog refusing what no typist can type", () => {
  it.each([
    ["a binary file", [0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x00, 0x01], control_character_message("passage", 0, 7)],
    [
      "a text over the limit",
      Array(MAX_TYPING_TEXT_CHARACTERS + 1).fill(0x61),
      too_long_message("passage", MAX_TYPING_TEXT_CHARACTERS + 1),
    ],
  ])("refuses %s with its message and keeps the form", async (_name, bytes, message) => {
    render(<Host />);
    press("new");
    type_in("Text", "kept text");
    await choose_file(text_file("bad.txt", bytes));
    await waitFor(() => expect(error_box()).toBe(message));
    expect([field("Title").value, field("Text").value]).toEqual(["", "kept text"]);
  });

  it("refuses to save a pasted control character and writes nothing", async () => {
    render(<Host />);
    press("new");
    type_in("Title", "Pasted");
    type_in("Text", "from a PDF\u0007");
    press("Add passage");
    await waitFor(() => expect(error_box()).toBe(control_character_message("passage", 7, 11)));
    expect(is_open()).toBe(true);
    expect(await fixture.db.select("SELECT id FROM practice_master")).toEqual([]);
  });
});

describe("PassageEditorDialog forms and saving", () => {
  it("adds a passage, hands its id and language to the screen, then closes", async () => {
    const saved = vi.fn(async () => {});
    render(<Host language="Hindi" onSaved={saved} />);
    press("new");
    expect(screen.getByText("Add practice passage")).toBeTruthy();
    expect(screen.getByLabelText("Difficulty").textContent).toBe("Medium");
    expect(field("Text").style.fontFamily).toContain("Devlys 010");
    type_in("Title", "  Letter 9 ");
    type_in("Text", "Hkkjr");
    press("Add passage");
    await waitFor(() => expect(is_open()).toBe(false));
    const rows = await fixture.db.select<{ id: number; title: string; language: string }>(
      "SELECT id, title, language FROM practice_master",
    );
    expect(rows).toEqual([{ id: rows[0].id, title: "Letter 9", language: "Hindi" }]);
    expect(saved).toHaveBeenCalledWith(rows[0].id, "Hindi");
  });

  it("switches the text box to the legacy font as soon as Hindi is chosen", () => {
    render(<Host />);
    press("new");
    expect(field("Text").style.fontFamily).not.toContain("Devlys");
    fireEvent.keyDown(screen.getByLabelText("Language"), { key: "ArrowDown" });
    fireEvent.click([...document.querySelectorAll("[role=option]")].find((item) => item.textContent === "Hindi")!);
    expect(field("Text").style.fontFamily).toContain("Devlys 010");
    expect(field("Text").style.fontSize).toBe("1.25rem");
  });

  it("shows a refusal as its bare message and stays open with the form as typed", async () => {
    render(<Host />);
    press("new");
    type_in("Text", "some text");
    press("Add passage");
    await waitFor(() => expect(error_box()).toBe("Give the passage a title."));
    expect(is_open()).toBe(true);
    expect(field("Text").value).toBe("some text");
    type_in("Title", "Named");
    type_in("Text", " \n ");
    press("Add passage");
    await waitFor(() => expect(error_box()).toBe("The passage text is empty."));
    expect(await fixture.db.select("SELECT id FROM practice_master")).toEqual([]);
  });

  it("edits a passage in place, then opens empty for a new one in the screen's language", async () => {
    await fixture.db.execute(
      "INSERT INTO practice_master (id, title, language, content, difficulty_level) VALUES ($1, $2, $3, $4, $5)",
      [HINDI_PASSAGE.id, HINDI_PASSAGE.title, HINDI_PASSAGE.language, HINDI_PASSAGE.content, "Hard"],
    );
    const saved = vi.fn(async () => {});
    render(<Host passage={HINDI_PASSAGE} language="English" onSaved={saved} />);
    press("edit");
    expect(screen.getByText("Edit passage")).toBeTruthy();
    expect([field("Title").value, field("Text").value]).toEqual(["Bharat", HINDI_PASSAGE.content]);
    expect(field("Text").style.fontFamily).toContain("Devlys 010");
    type_in("Title", "Bharat 2");
    press("Save changes");
    await waitFor(() => expect(is_open()).toBe(false));
    expect(saved).toHaveBeenCalledWith(900, "Hindi");
    expect(await fixture.db.select("SELECT title FROM practice_master WHERE id = 900")).toEqual([
      { title: "Bharat 2" },
    ]);

    press("new");
    expect([field("Title").value, field("Text").value]).toEqual(["", ""]);
    expect(screen.getByLabelText("Language").textContent).toBe("English");
    expect(screen.getByLabelText("Difficulty").textContent).toBe("Medium");
    expect(field("Text").style.fontFamily).not.toContain("Devlys");
    expect(screen.getByText("0 characters")).toBeTruthy();
  });

  it("cannot be closed while the save runs, and shows a failure of the screen's handler", async () => {
    let fail_save: (reason: unknown) => void = () => {};
    const saved = vi.fn(() => new Promise<void>((_, reject) => (fail_save = reject)));
    render(<Host onSaved={saved} />);
    press("new");
    type_in("Title", "Slow");
    type_in("Text", "text");
    press("Add passage");
    await waitFor(() => expect(saved).toHaveBeenCalled());
    expect(button_named("Cancel")).toHaveProperty("disabled", true);
    expect(button_named("Add passage")).toHaveProperty("disabled", true);
    fireEvent.keyDown(document.activeElement ?? document.body, { key: "Escape" });
    press("Close");
    expect(is_open()).toBe(true);
    await act(async () => fail_save("database is locked"));
    await waitFor(() => expect(error_box()).toBe("database is locked"));
    expect(is_open()).toBe(true);
    expect(button_named("Cancel")).toHaveProperty("disabled", false);
  });
});

describe("PassageEditorDialog with Unicode Devanagari", () => {
  const notices = () => [...document.querySelectorAll("[role=alert]")].map((box) => box.textContent);

  it("converts a Unicode file for a Hindi passage, says so, and stores the legacy text", async () => {
    render(<Host language="Hindi" />);
    press("new");
    await choose_file(text_file("Dharm.txt", [...new TextEncoder().encode("धर्म और कर्म")]));
    await waitFor(() => expect(field("Text").value).toBe("/keZ vkSj deZ"));
    expect(notices()).toContain("Converted from Unicode Devanagari.");
    press("Add passage");
    await waitFor(() => expect(is_open()).toBe(false));
    expect(await fixture.db.select("SELECT title, content FROM practice_master")).toEqual([
      { title: "Dharm", content: "/keZ vkSj deZ" },
    ]);
  });

  it("refuses a mixed file and keeps the text box as it was", async () => {
    render(<Host language="Hindi" />);
    press("new");
    type_in("Text", "Hkkjr");
    await choose_file(text_file("mixed.txt", [...new TextEncoder().encode("भारत India")]));
    await waitFor(() => expect(error_box()).toContain('Cannot convert the character "I" (U+0049) at position 6.'));
    expect(field("Text").value).toBe("Hkkjr");
  });

  it("stores Unicode typed into a Hindi passage in the legacy encoding, or refuses it whole", async () => {
    render(<Host language="Hindi" />);
    press("new");
    type_in("Title", "Typed");
    type_in("Text", "नया पाठ x");
    press("Add passage");
    await waitFor(() => expect(error_box()).toContain("so nothing was saved"));
    expect(await fixture.db.select("SELECT id FROM practice_master")).toEqual([]);
    type_in("Text", "नया पाठ");
    press("Add passage");
    await waitFor(() => expect(is_open()).toBe(false));
    expect(await fixture.db.select("SELECT content FROM practice_master")).toEqual([{ content: "u;k ikB" }]);
  });
});
