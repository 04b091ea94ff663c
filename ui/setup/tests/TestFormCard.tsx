import { useId, type FormEvent, type ReactNode } from "react";
import { AlertBanner } from "@/kit/AlertBanner";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardHeader, CardTitle } from "@/kit/Card";
import { DateField } from "@/kit/DateField";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";
import { ChoiceSelect } from "@/kit/ChoiceSelect";
import { BatchCards } from "./BatchCards";
import { CountField } from "./CountField";
import { HindiKeyboardFields } from "./HindiKeyboardFields";
import { InvigilatorCards } from "./InvigilatorCards";
import { TestConductFields } from "./TestConductFields";
import { PauseRulesFields } from "./PauseRulesFields";
import { resize_batches, resize_invigilators, type TestForm } from "./test_form";

export interface TestFormCardProps {
  form: TestForm;
  onChange: (update: (form: TestForm) => TestForm) => void;
  message: string | null;
  saving: boolean;
  onSubmit: () => void;
  onCancel: () => void;
  /** Fields another part of the screen keeps, shown after the test's own. */
  extraFields?: ReactNode;
}

/** The form that creates a test or edits the one opened from the table. */
const TIME_DISPLAY_CHOICES = [
  { value: "mmss", label: "MM:SS" },
  { value: "percentage", label: "Percentage" },
];

export function TestFormCard({ form, onChange, message, saving, onSubmit, onCancel, extraFields }: TestFormCardProps) {
  const id = useId();
  const editing = form.editingId !== null;

  function submit(event: FormEvent) {
    event.preventDefault();
    onSubmit();
  }

  return (
    <Card>
      <CardHeader>
        <CardTitle>{editing ? "Edit Test" : "Create New Test"}</CardTitle>
      </CardHeader>
      <CardContent className="grid gap-5">
        <AlertBanner message={message} />
        <form onSubmit={submit} className="grid gap-5">
          <div className="grid gap-4 md:grid-cols-2 xl:grid-cols-4">
            <div className="grid gap-2">
              <Label htmlFor={`${id}-name`}>Test Name</Label>
              <Input
                id={`${id}-name`}
                required
                placeholder="e.g. Typing Test 1"
                value={form.testName}
                onChange={(event) => onChange((current) => ({ ...current, testName: event.target.value }))}
              />
            </div>
            <div className="grid gap-2">
              <Label htmlFor={`${id}-date`}>Test Date</Label>
              <DateField
                id={`${id}-date`}
                required
                value={form.testDate}
                onValueChange={(testDate) => onChange((current) => ({ ...current, testDate }))}
              />
            </div>
            <div className="grid gap-2">
              <Label htmlFor={`${id}-duration`}>Duration (minutes)</Label>
              <Input
                id={`${id}-duration`}
                type="number"
                required
                min={1}
                step={1}
                placeholder="e.g. 10"
                value={form.duration}
                onChange={(event) => onChange((current) => ({ ...current, duration: event.target.value }))}
              />
            </div>
            <div className="grid gap-2">
              <Label htmlFor={`${id}-mode`}>Time Display Mode</Label>
              <ChoiceSelect
                id={`${id}-mode`}
                className="w-full"
                value={form.timeDisplayMode}
                onValueChange={(timeDisplayMode) => onChange((current) => ({ ...current, timeDisplayMode }))}
                choices={TIME_DISPLAY_CHOICES}
              />
            </div>
          </div>
          {extraFields}
          <TestConductFields
            conduct={form.conduct}
            onChange={(conduct) => onChange((current) => ({ ...current, conduct }))}
          />
          <HindiKeyboardFields
            conduct={form.conduct}
            onChange={(conduct) => onChange((current) => ({ ...current, conduct }))}
          />
          <PauseRulesFields value={form.pause} onChange={(pause) => onChange((current) => ({ ...current, pause }))} />
          <fieldset className="grid gap-4 rounded-lg border p-4">
            <CountField
              label="Number of Batches"
              placeholder="e.g. 3"
              noun="batches"
              count={form.batches.length}
              onCount={(count) =>
                onChange((current) => ({ ...current, batches: resize_batches(current.batches, count) }))
              }
            />
            <BatchCards
              batches={form.batches}
              onChange={(index, change) =>
                onChange((current) => ({
                  ...current,
                  batches: current.batches.map((batch, i) => (i === index ? { ...batch, ...change } : batch)),
                }))
              }
            />
          </fieldset>
          <fieldset className="grid gap-4 rounded-lg border p-4">
            <CountField
              label="Number of Invigilators"
              placeholder="e.g. 2"
              noun="invigilators"
              count={form.invigilators.length}
              onCount={(count) =>
                onChange((current) => ({ ...current, invigilators: resize_invigilators(current.invigilators, count) }))
              }
            />
            <InvigilatorCards
              invigilators={form.invigilators}
              onChange={(index, change) =>
                onChange((current) => ({
                  ...current,
                  invigilators: current.invigilators.map((invigilator, i) =>
                    i === index ? { ...invigilator, ...change } : invigilator,
                  ),
                }))
              }
            />
          </fieldset>
          <div className="flex justify-end gap-2">
            {editing && (
              <Button type="button" variant="outline" onClick={onCancel}>
                Cancel
              </Button>
            )}
            <Button type="submit" disabled={saving}>
              {editing ? "Update Test" : "Add Test"}
            </Button>
          </div>
        </form>
      </CardContent>
    </Card>
  );
}
