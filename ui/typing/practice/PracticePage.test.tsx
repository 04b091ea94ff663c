// @vitest-environment jsdom
import { useEffect, type ReactNode } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it } from "vitest";
import { cleanup, configure, fireEvent, render, screen, waitFor, within } from "@testing-library/react";
import { MemoryRouter, Route, Routes } from "react-router";
import { AppProviders } from "@/app/AppProviders";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { useSession } from "@/foundation/session";
import { DEFAULT_SETTINGS } from "@/foundation/settings/settings";
import { button_named } from "@/testing/button_named";
import { use_ready_database } from "@/testing/ready_database";
import { PracticePage } from "./PracticePage";

const fixture = use_ready_database();

// Each step waits on the real host, which is slower while other test files run beside this one.
configure({ asyncUtilTimeout: 5000 });

afterEach(cleanup);

// Radix scrolls the chosen option into view; jsdom does not lay anything out.
beforeAll(() => {
  Element.prototype.scrollIntoView ??= () => {};
});

const PASSAGES: [number, string, string, string, string][] = [
  [1, "Cats", "English", "the cat sat", "Easy"],
  [2, "Dogs", "English", "a dog ran far", "Medium"],
  [3, "Birds", "English", "birds fly", "Hard"],
  [4, "Bharat", "Hindi", "Hkkjr gekjk ns'k gSA", "Easy"],
];

beforeEach(async () => {
  await fixture.db.execute("DELETE FROM practice_master");
  await fixture.db.execute("DELETE FROM practice_result");
  for (const row of PASSAGES) {
    await fixture.db.execute(
      "INSERT INTO practice_master (id, title, language, content, difficulty_level) VALUES ($1, $2, $3, $4, $5)",
      row,
    );
  }
});

function candidate(language: string): CandidateExamRow {
  return { id: 5, name_english: "Ravi Kumar", language } as CandidateExamRow;
}

function AsCandidate({ who, children }: { who: CandidateExamRow | null; children: ReactNode }) {
  const { session, loginCandidate } = useSession();
  useEffect(() => {
    if (who) loginCandidate(who);
  }, [who, loginCandidate]);
  return who && session.role !== "candidate" ? null : children;
}

function practice_screen(who: CandidateExamRow | null, minutes = 5) {
  return (
    <AppProviders settings={{ ...DEFAULT_SETTINGS, practice_default_minutes: minutes }}>
      <MemoryRouter initialEntries={["/candidate/practice"]}>
        <AsCandidate who={who}>
          <Routes>
            <Route path="/candidate/practice" element={<PracticePage />} />
            <Route path="/candidate" element={<p>candidate home</p>} />
            <Route path="/" element={<p>main menu</p>} />
          </Routes>
        </AsCandidate>
      </MemoryRouter>
    </AppProviders>
  );
}

function open_practice(who: CandidateExamRow | null = candidate("English"), minutes = 5) {
  return render(practice_screen(who, minutes));
}

const button = (name: string, scope: ParentNode = document) => button_named(name, scope);
const press = (name: string) => fireEvent.click(button(name));
const rows = () => [...document.querySelectorAll<HTMLElement>("[data-slot=passage-row]")];
const row_titles = () => rows().map((row) => row.querySelector(".truncate")?.textContent);
const selected_title = () =>
  rows()
    .find((row) => row.dataset.selected === "true")
    ?.querySelector(".truncate")?.textContent;
const row_of = (title: string) => rows().find((row) => row.textContent?.includes(title))!;
const alert_dialog = () => document.querySelector<HTMLElement>("[role=alertdialog]");
const alerts = () => [...document.querySelectorAll("[role=alert]")].map((alert) => alert.textContent);

/** Picks an option of a kit select with the keyboard, as jsdom has no pointer to open it with. */
function choose_option(label: string, option: string) {
  fireEvent.keyDown(screen.getByLabelText(label), { key: "ArrowDown" });
  fireEvent.click([...document.querySelectorAll("[role=option]")].find((item) => item.textContent === option)!);
}

async function wait_for_selected(text: string) {
  await screen.findByText(text);
}

describe("practice setup", () => {
  it("lists the chosen language's passages and keeps a selection of that language", async () => {
    open_practice(candidate("English"));
    await wait_for_selected("Selected: Cats (11 characters)");
    expect(row_titles()).toEqual(["Cats", "Dogs", "Birds"]);
    expect(rows().map((row) => row.querySelector("[data-slot=badge]")?.textContent)).toEqual([
      "Easy",
      "Medium",
      "Hard",
    ]);
    expect(selected_title()).toBe("Cats");

    fireEvent.click(row_of("Birds"));
    expect(screen.getByText("Selected: Birds (9 characters)")).toBeTruthy();
    fireEvent.keyDown(row_of("Dogs"), { key: "Enter" });
    expect(selected_title()).toBe("Dogs");
    fireEvent.click(button("Edit", row_of("Cats")));
    expect(selected_title()).toBe("Dogs");
    expect(screen.getByText("Edit passage")).toBeTruthy();
    press("Cancel");

    press("Hindi");
    expect(row_titles()).toEqual(["Bharat"]);
    expect(selected_title()).toBe("Bharat");
    press("English");
    expect(selected_title()).toBe("Cats");
  });

  it("starts in the candidate's language; with none of its passages nothing can start", async () => {
    await fixture.db.execute("DELETE FROM practice_master WHERE language = 'Hindi'");
    open_practice(candidate("Hindi"));
    await screen.findByText("No Hindi passages yet. Add one with New passage.");
    expect(screen.getByText("Select a passage to begin.")).toBeTruthy();
    expect(button("Start practice").disabled).toBe(true);
    press("Back");
    expect(screen.getByText("candidate home")).toBeTruthy();
  });

  it("without a candidate lists English, goes back to the main menu, and shows No limit from the settings", async () => {
    open_practice(null, 0);
    await wait_for_selected("Selected: Cats (11 characters)");
    expect(screen.getByLabelText("Time limit").textContent).toBe("No limit");
    press("Back");
    expect(screen.getByText("main menu")).toBeTruthy();
  });

  it("asks before deleting and then selects the first passage left of the language", async () => {
    open_practice();
    await wait_for_selected("Selected: Cats (11 characters)");
    fireEvent.click(button("Delete", row_of("Cats")));
    const dialog = alert_dialog()!;
    expect(within(dialog).getByText("Delete this passage?")).toBeTruthy();
    expect(within(dialog).getByText('"Cats" will be removed from Practice.')).toBeTruthy();
    expect(selected_title()).toBe("Cats");
    fireEvent.click(button("Delete", dialog));
    await waitFor(() => expect(row_titles()).toEqual(["Dogs", "Birds"]));
    expect(selected_title()).toBe("Dogs");
    await waitFor(() => expect(alert_dialog()).toBeNull());
  });

  it("after adding a passage in another language shows that language with the new passage selected", async () => {
    open_practice();
    await wait_for_selected("Selected: Cats (11 characters)");
    press("Add passage");
    fireEvent.change(screen.getByLabelText("Title"), { target: { value: "Aaj" } });
    fireEvent.change(screen.getByLabelText("Text"), { target: { value: "vkt dk fnu" } });
    choose_option("Language", "Hindi");
    fireEvent.click(button("Add passage", document.querySelector("[role=dialog]")!));
    await waitFor(() => expect(document.querySelector("[role=dialog]")).toBeNull());
    expect(button("Hindi").getAttribute("aria-pressed")).toBe("true");
    expect(row_titles()).toEqual(["Bharat", "Aaj"]);
    expect(selected_title()).toBe("Aaj");
    expect(screen.getByText("Selected: Aaj (10 characters)")).toBeTruthy();
  });

  it("reports a failed load", async () => {
    await fixture.db.execute("ALTER TABLE practice_master RENAME TO practice_master_away");
    try {
      open_practice();
      await waitFor(() => expect(alerts()).toEqual([expect.stringMatching(/^Could not load practice passages: .+/)]));
      expect(screen.getByText("No English passages yet. Add one with New passage.")).toBeTruthy();
    } finally {
      await fixture.db.execute("ALTER TABLE practice_master_away RENAME TO practice_master");
    }
  });

  it("reports a failed deletion and keeps the list", async () => {
    open_practice();
    await wait_for_selected("Selected: Cats (11 characters)");
    await fixture.db.execute("ALTER TABLE practice_master RENAME TO practice_master_away");
    try {
      fireEvent.click(button("Delete", row_of("Cats")));
      fireEvent.click(button("Delete", alert_dialog()!));
      await waitFor(() => expect(alerts()).toEqual([expect.stringMatching(/^Could not delete the passage: /)]));
      expect(row_titles()).toEqual(["Cats", "Dogs", "Birds"]);
    } finally {
      await fixture.db.execute("ALTER TABLE practice_master_away RENAME TO practice_master");
    }
  });
});

describe("practice run and result", () => {
  async function start(who: CandidateExamRow | null = candidate("English")) {
    open_practice(who);
    await wait_for_selected("Selected: Cats (11 characters)");
    press("Start practice");
    return screen.getByLabelText<HTMLTextAreaElement>("Typing box");
  }

  it("refuses a paste into the typing box but lets other input through", async () => {
    const box = await start();
    const paste = new Event("paste", { bubbles: true, cancelable: true });
    box.dispatchEvent(paste);
    expect(paste.defaultPrevented).toBe(true);
    const paste_input = new InputEvent("beforeinput", { inputType: "insertFromPaste", cancelable: true });
    box.dispatchEvent(paste_input);
    expect(paste_input.defaultPrevented).toBe(true);
    const typed_input = new InputEvent("beforeinput", { inputType: "insertText", data: "t", cancelable: true });
    box.dispatchEvent(typed_input);
    expect(typed_input.defaultPrevented).toBe(false);
    expect(box.placeholder).toBe("Start typing here...");
    expect(screen.getByText("The clock starts when you type the first letter.")).toBeTruthy();
    expect(button("Finish").disabled).toBe(true);
  });

  it("shows the result card, tries again afresh and goes back to the setup with the choices kept", async () => {
    const box = await start();
    fireEvent.change(box, { target: { value: "the cat saX" } });
    await screen.findByText("Practice complete");
    expect(screen.getByText("Cats · 00:00 · Ravi Kumar")).toBeTruthy();
    const tiles = [...document.querySelectorAll("[data-slot=practice-result] > div")].map((tile) => [
      tile.lastElementChild?.textContent,
      tile.firstElementChild?.textContent,
    ]);
    expect(tiles).toEqual([
      ["Gross WPM", "132.0"],
      ["Net WPM", "120.0"],
      ["Accuracy", "90.9%"],
      ["Total Chars", "11"],
      ["Correct", "10"],
      ["Incorrect", "1"],
    ]);

    press("Try again");
    expect(screen.getByLabelText<HTMLTextAreaElement>("Typing box").value).toBe("");
    expect(screen.getByText("The clock starts when you type the first letter.")).toBeTruthy();
    fireEvent.change(screen.getByLabelText("Typing box"), { target: { value: "t" } });
    press("Finish");
    await screen.findByText("Practice complete");
    press("Choose another passage");
    expect(screen.getByText("Selected: Cats (11 characters)")).toBeTruthy();
    expect(screen.getByLabelText("Time limit").textContent).toBe("5 minutes");
    await waitFor(async () =>
      expect(await fixture.db.select("SELECT total_characters FROM practice_result ORDER BY id")).toEqual([
        { total_characters: 11 },
        { total_characters: 1 },
      ]),
    );
  });

  it.each([
    ["a candidate", candidate("English"), "candidate home"],
    ["nobody", null, "main menu"],
  ])("leads %s from the result straight back home", async (_name, who, home) => {
    const box = await start(who);
    fireEvent.change(box, { target: { value: "t" } });
    press("Finish");
    await screen.findByText("Practice complete");
    press("Back to home");
    expect(screen.getByText(home)).toBeTruthy();
  });

  it("evaluates the attempt under the rule set picked before starting", async () => {
    open_practice();
    await wait_for_selected("Selected: Cats (11 characters)");
    choose_option("Evaluation rules", "ssc-2022 · SSC skill test (2022)");
    press("Start practice");
    fireEvent.change(screen.getByLabelText("Typing box"), { target: { value: "the Cat saX" } });
    await screen.findByText("Practice complete");
    const summary = document.querySelector<HTMLElement>("[data-slot=evaluation-summary]")!;
    // A capital (half) and a misspelling (full) in 3 words: 1.5 × 100 ÷ 3 = 50 %, over the 7 % allowed;
    // 11 key depressions in the 5 minutes allotted: 11 ÷ 5 ÷ 5 = 0.44 wpm.
    expect(within(summary).getByText("SSC skill test (2022)")).toBeTruthy();
    expect(within(summary).getByText("Not qualified")).toBeTruthy();
    const tiles = [...summary.querySelectorAll(".grid > div")].map((tile) => tile.textContent);
    expect(tiles).toEqual(["1Full", "1Half", "1.5Mistakes", "50.00%Error %", "0.4 wpmSpeed"]);
    expect([...summary.querySelectorAll("li")].map((item) => item.textContent)).toEqual([
      "1.Capitalisation (half)catCat",
      "2.Spelling (full)satsaX",
    ]);
  });

  it("keeps an attempt on the passage and keyboard it started with when the test's rules arrive meanwhile", async () => {
    // The test's rules are read once the screen opens; a slow read can land after Start, here bringing a Unicode
    // keyboard and a rule the screen shows.
    const { lastInsertId: test_id } = await fixture.db.execute(
      "INSERT INTO test_master (test_name, test_date, duration_minutes, hindi_keyboard, colour_mistakes) " +
        "VALUES ('Day', '2026-12-20', 10, 'inscript', 0)",
    );
    const hindi = candidate("Hindi");
    const { rerender } = open_practice(hindi);
    await wait_for_selected("Selected: Bharat (20 characters)");
    press("Start practice");
    fireEvent.change(screen.getByLabelText("Typing box"), { target: { value: "Hkkjr" } });
    rerender(practice_screen({ ...hindi, test_id }));
    await screen.findByText(/Mistakes are not coloured until the end/);

    expect(document.querySelector(".passage-window")?.textContent).toBe("Hkkjr gekjk ns'k gSA");
    fireEvent.change(screen.getByLabelText("Typing box"), { target: { value: "Hkkjr gekjk ns'k gSA" } });
    await screen.findByText("Practice complete");
    expect(screen.getByText("Bharat · 00:00 · Ravi Kumar")).toBeTruthy();
    await waitFor(async () =>
      expect(
        await fixture.db.select("SELECT passage_id, passage_title, language, accuracy_percentage FROM practice_result"),
      ).toEqual([{ passage_id: 4, passage_title: "Bharat", language: "Hindi", accuracy_percentage: 100 }]),
    );
  });

  it("shows the result even when it cannot be stored, with the reason", async () => {
    const box = await start();
    await fixture.db.execute("ALTER TABLE practice_result RENAME TO practice_result_away");
    try {
      fireEvent.change(box, { target: { value: "t" } });
      press("Finish");
      await screen.findByText("Practice complete");
      await waitFor(() =>
        expect(alerts()).toEqual([expect.stringMatching(/^Result shown below but not saved to history: .+/)]),
      );
      expect(document.querySelector("[data-slot=practice-result]")).not.toBeNull();
    } finally {
      await fixture.db.execute("ALTER TABLE practice_result_away RENAME TO practice_result");
    }
    press("Try again");
    expect(alerts()).toEqual([]);
  });
});
