import { useState, type ReactNode } from "react";
import { ChoiceSelect } from "@/kit/ChoiceSelect";
import { Label } from "@/kit/Label";
import type { ScreenAction } from "@/kit/use_screen_action";
import { error_text } from "@/platform/error_text";
import { list_invigilators, load_typed_text } from "@/exam/reports/exam_results";
import { QUALIFICATION_FILTER_ALL, QUALIFICATION_FILTER_CHOICES, type EvaluationFigures } from "./evaluation_figures";
import { save_evaluation_sheet_pdf, type EvaluationSheetSubject } from "./evaluation_sheet_pdf";
import { ReevaluateDialog, type ReevaluateTarget } from "./ReevaluateDialog";
import { list_result_evaluations, reevaluate_result } from "./result_evaluations";

export interface ReportEvaluationRow extends EvaluationSheetSubject {
  name_english: string;
  result_id: number;
  test_id: number | null;
  /** The row's newest evaluation under its test's rule set, read with the row. */
  evaluation: EvaluationFigures | null;
}

export interface ReportEvaluations {
  /** Counts the re-evaluations stored here: the rows shown must be read again after each. */
  revision: number;
  /** The chosen "Result" filter value. */
  qualification: string;
  filterField: ReactNode;
  dialog: ReactNode;
  making: ReadonlySet<number>;
  saveSheet: (row: ReportEvaluationRow) => void;
  askReevaluate: (row: ReportEvaluationRow) => void;
}

/**
 * The results report's evaluation part: the "Result" filter, the evaluation sheets and the admin's re-evaluation;
 * each row brings its own figures. Messages go to the report's own banners.
 */
export function useReportEvaluations(action: ScreenAction, organization_name: string): ReportEvaluations {
  const [revision, set_revision] = useState(0);
  const [qualification, set_qualification] = useState(QUALIFICATION_FILTER_ALL);
  const [target, set_target] = useState<ReevaluateTarget | null>(null);
  const [making, set_making] = useState<ReadonlySet<number>>(new Set());

  const mark = (result_id: number, on: boolean) =>
    set_making((current) => {
      const next = new Set(current);
      if (on) next.add(result_id);
      else next.delete(result_id);
      return next;
    });

  async function save_sheet(row: ReportEvaluationRow) {
    const chosen = row.evaluation;
    if (!chosen) return;
    mark(row.result_id, true);
    action.clearMessages();
    try {
      const [evaluations, invigilators, typed_text] = await Promise.all([
        list_result_evaluations(row.result_id),
        list_invigilators(row.test_id),
        load_typed_text(row.result_id),
      ]);
      const stored = evaluations.find((evaluation) => evaluation.id === chosen.evaluation_id);
      if (!stored) throw new Error("The evaluation is no longer stored.");
      const path = await save_evaluation_sheet_pdf({
        subject: row,
        organizationName: organization_name,
        evaluation: stored.evaluation,
        evaluatedOn: stored.evaluated_on,
        typedText: typed_text,
        invigilators,
      });
      if (path !== null) action.setSuccess(`Evaluation sheet saved to ${path}`);
    } catch (failure) {
      action.setError(`Could not create the evaluation sheet: ${error_text(failure)}`);
    } finally {
      mark(row.result_id, false);
    }
  }

  async function confirm(result_id: number, rules_id: string) {
    const done = await action.run(
      "reevaluate",
      async () => {
        const row = await reevaluate_result(result_id, rules_id);
        set_revision((count) => count + 1);
        const { qualified, needs_review, error_percent, speed_wpm } = row.evaluation;
        const status =
          qualified === true
            ? " (Qualified)"
            : qualified === false
              ? " (Not qualified)"
              : needs_review
                ? " (Needs review)"
                : "";
        return `Re-evaluated under ${rules_id}: ${error_percent.toFixed(2)}% error, ${speed_wpm.toFixed(1)} wpm${status}`;
      },
      { failureLead: "Could not re-evaluate: " },
    );
    if (done) set_target(null);
  }

  const filterField = (
    <div className="grid gap-1.5">
      <Label htmlFor="results-qualification" className="text-xs text-muted-foreground">
        Result
      </Label>
      <ChoiceSelect
        id="results-qualification"
        className="w-40"
        value={qualification}
        onValueChange={set_qualification}
        choices={QUALIFICATION_FILTER_CHOICES}
      />
    </div>
  );

  const dialog = (
    <ReevaluateDialog
      target={target}
      busy={action.running === "reevaluate"}
      onOpenChange={(open) => {
        if (!open) set_target(null);
      }}
      onConfirm={(result_id, rules_id) => void confirm(result_id, rules_id)}
    />
  );

  return {
    revision,
    qualification,
    filterField,
    dialog,
    making,
    saveSheet: (row) => void save_sheet(row),
    askReevaluate: (row) =>
      set_target({
        result_id: row.result_id,
        roll_number: row.roll_number,
        name_english: row.name_english,
        rules_id: row.evaluation?.rules_id ?? "standard",
      }),
  };
}
