import { useId, type FormEvent, type ReactNode } from "react";
import { SaveIcon, UserPlusIcon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { class_names } from "@/kit/class_names";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";
import { ChoiceSelect } from "@/kit/ChoiceSelect";
import { LANGUAGE_CHOICES } from "@/content/languages";
import type { BatchWithTestRow, TestBriefRow } from "./candidate_records";
import { batches_of_test, CANDIDATE_PASSWORD_DIGITS, digits_only_password, type CandidateForm } from "./candidate_form";
import { RollNumberInput } from "./RollNumberInput";

export interface CandidateFormCardProps {
  form: CandidateForm;
  editing: boolean;
  tests: readonly TestBriefRow[];
  batches: readonly BatchWithTestRow[];
  saving: boolean;
  /** The tests are still being read: no note that there are none, and nothing to submit yet. */
  loading: boolean;
  /** The form's red box. */
  message: ReactNode;
  onChange: (change: Partial<CandidateForm>) => void;
  onTestChange: (test_id: string) => void;
  onSubmit: () => void;
  onCancel: () => void;
}

function Field({
  id,
  label,
  required = false,
  help,
  className,
  children,
}: {
  id: string;
  label: string;
  required?: boolean;
  help?: ReactNode;
  className?: string;
  children: ReactNode;
}) {
  return (
    <div className={class_names("grid content-start gap-2", className)}>
      <Label htmlFor={id}>
        {label}
        {required && (
          <span className="text-destructive" aria-hidden>
            *
          </span>
        )}
      </Label>
      {children}
      {help && <p className="text-xs text-muted-foreground">{help}</p>}
    </div>
  );
}

const batch_label = (batch: BatchWithTestRow) =>
  `${batch.batch_name} (${batch.batch_start_time ?? ""}–${batch.batch_end_time ?? ""})`;

/** Adds a candidate, or edits the one chosen in the table. */
export function CandidateFormCard({
  form,
  editing,
  tests,
  batches,
  saving,
  loading,
  message,
  onChange,
  onTestChange,
  onSubmit,
  onCancel,
}: CandidateFormCardProps) {
  const id = useId();
  const test_batches = batches_of_test(batches, form.test_id);
  const no_tests = !loading && tests.length === 0;

  function submit(event: FormEvent) {
    event.preventDefault();
    onSubmit();
  }

  return (
    <Card>
      <CardHeader>
        <CardTitle className="flex items-center gap-2">
          <UserPlusIcon className="size-5" aria-hidden />
          {editing ? "Edit Candidate" : "Add Candidate"}
        </CardTitle>
        {no_tests && (
          <CardDescription className="text-amber-700">
            No tests found. Please create a test in Test Details first.
          </CardDescription>
        )}
      </CardHeader>
      <CardContent>
        <form onSubmit={submit} className="grid gap-4">
          {message}
          <div className="grid gap-4 sm:grid-cols-2 lg:grid-cols-4">
            <Field id={`${id}-roll`} label="Roll No." required help="3 digits, e.g. 001, 002">
              <RollNumberInput
                id={`${id}-roll`}
                required
                value={form.roll_number}
                onValueChange={(roll_number) => onChange({ roll_number })}
              />
            </Field>
            <Field id={`${id}-english`} label="Candidate Name (English)" required>
              <Input
                id={`${id}-english`}
                required
                placeholder="e.g. Rahul Sharma"
                value={form.name_english}
                onChange={(event) => onChange({ name_english: event.target.value })}
              />
            </Field>
            <Field id={`${id}-hindi`} label="Candidate Name (Hindi)">
              <Input
                id={`${id}-hindi`}
                placeholder="e.g. राहुल शर्मा"
                value={form.name_hindi}
                onChange={(event) => onChange({ name_hindi: event.target.value })}
              />
            </Field>
            <Field id={`${id}-mobile`} label="Mobile" required>
              <Input
                id={`${id}-mobile`}
                required
                placeholder="e.g. 9876543210"
                value={form.mobile_number}
                onChange={(event) => onChange({ mobile_number: event.target.value })}
              />
            </Field>
            <Field id={`${id}-place`} label="Place">
              <Input
                id={`${id}-place`}
                placeholder="e.g. Jaipur"
                value={form.place_name}
                onChange={(event) => onChange({ place_name: event.target.value })}
              />
            </Field>
            <Field id={`${id}-test`} label="Test">
              <ChoiceSelect
                id={`${id}-test`}
                className="w-full"
                placeholder="Select test"
                value={form.test_id}
                onValueChange={onTestChange}
                choices={tests.map((test) => ({ value: String(test.id), label: test.test_name }))}
              />
            </Field>
            <Field
              id={`${id}-batch`}
              label="Batch"
              help={
                form.test_id !== "" &&
                test_batches.length === 0 && <span className="text-amber-700">No batches found for this test.</span>
              }
            >
              <ChoiceSelect
                id={`${id}-batch`}
                className="w-full"
                placeholder={form.test_id === "" ? "Select test first" : "Select batch"}
                value={form.batch_id}
                onValueChange={(batch_id) => onChange({ batch_id })}
                disabled={form.test_id === ""}
                choices={test_batches.map((batch) => ({ value: String(batch.batch_id), label: batch_label(batch) }))}
              />
            </Field>
            <Field id={`${id}-language`} label="Language">
              <ChoiceSelect
                id={`${id}-language`}
                className="w-full"
                value={form.language}
                onValueChange={(language) => onChange({ language })}
                choices={LANGUAGE_CHOICES}
              />
            </Field>
            <Field
              id={`${id}-password`}
              label="Password"
              help={
                editing
                  ? "Type a new 4-digit password only to reset it."
                  : "The candidate logs in with roll no. + this 4-digit password."
              }
            >
              <Input
                id={`${id}-password`}
                type="text"
                inputMode="numeric"
                maxLength={CANDIDATE_PASSWORD_DIGITS}
                autoComplete="off"
                placeholder={editing ? "Leave blank to keep current" : "4 digits, e.g. 5072"}
                value={form.password}
                onChange={(event) => onChange({ password: digits_only_password(event.target.value) })}
              />
            </Field>
            <Field id={`${id}-extra`} label="Extra minutes" help="0–60, added to the test's duration (a scribe, say).">
              <Input
                id={`${id}-extra`}
                type="text"
                inputMode="numeric"
                autoComplete="off"
                placeholder="0"
                value={form.extra_minutes}
                onChange={(event) => onChange({ extra_minutes: event.target.value })}
              />
            </Field>
            <Field id={`${id}-remark`} label="Remark" className="lg:col-span-2">
              <Input
                id={`${id}-remark`}
                placeholder="Any other details (optional)"
                value={form.remark}
                onChange={(event) => onChange({ remark: event.target.value })}
              />
            </Field>
          </div>
          <div className="flex justify-end gap-2">
            {editing && (
              <Button type="button" variant="outline" onClick={onCancel}>
                Cancel
              </Button>
            )}
            <Button type="submit" disabled={loading || no_tests || saving}>
              {saving ? <WorkingIcon /> : <SaveIcon />}
              {editing ? "Update Candidate" : "Add Candidate"}
            </Button>
          </div>
        </form>
      </CardContent>
    </Card>
  );
}
