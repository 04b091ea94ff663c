import { useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { SaveIcon } from "lucide-react";
import { WorkingIcon } from "@/kit/WorkingIcon";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { useSession } from "@/foundation/session";
import { Button } from "@/kit/Button";
import { Card, CardContent } from "@/kit/Card";
import { FormField } from "@/kit/FormField";
import { Label } from "@/kit/Label";
import { PageShell } from "@/kit/PageShell";
import { Textarea } from "@/kit/Textarea";
import { useScreenAction } from "@/kit/use_screen_action";
import {
  get_candidate_exam,
  update_candidate_profile,
  type CandidateProfileFields,
} from "@/setup/candidates/candidate_records";

function fields_of(row: CandidateExamRow | null): CandidateProfileFields {
  return {
    name_english: row?.name_english ?? "",
    name_hindi: row?.name_hindi ?? "",
    mobile_number: row?.mobile_number ?? "",
    place_name: row?.place_name ?? "",
    remark: row?.remark ?? "",
  };
}

const TEXT_FIELDS: ReadonlyArray<{ key: keyof CandidateProfileFields; label: string; placeholder?: string }> = [
  { key: "name_english", label: "Name (English)" },
  { key: "name_hindi", label: "Name (Hindi)", placeholder: "e.g. राहुल शर्मा" },
  { key: "mobile_number", label: "Mobile number" },
  { key: "place_name", label: "Place" },
];

/** The candidate corrects their own names, mobile, place and remark; the rest is the admin's. */
export function CandidateEditPage() {
  const { session, updateCandidate } = useSession();
  const navigate = useNavigate();
  const candidate = session.role === "candidate" ? session.candidate : null;
  const [fields, setFields] = useState(() => fields_of(candidate));
  const action = useScreenAction();

  if (!candidate) return null;
  const { id, exam_id } = candidate;

  function submit(event: FormEvent) {
    event.preventDefault();
    void action.run("save", async () => {
      await update_candidate_profile(id, fields);
      const row = await get_candidate_exam(exam_id);
      if (row) updateCandidate(row);
      navigate("/candidate");
    });
  }

  return (
    <PageShell
      title="Edit your details"
      subtitle={`Roll No. ${candidate.roll_number}. Roll number, test and batch can only be changed by the admin.`}
      backTo="/candidate"
      width="42rem"
    >
      <Card>
        <CardContent>
          <form onSubmit={submit} className="grid gap-4">
            {action.banners}
            <div className="grid gap-4 sm:grid-cols-2">
              {TEXT_FIELDS.map(({ key, label, placeholder }) => (
                <FormField
                  key={key}
                  id={`candidate-${key}`}
                  label={label}
                  placeholder={placeholder}
                  value={fields[key]}
                  onChange={(event) => setFields((current) => ({ ...current, [key]: event.target.value }))}
                />
              ))}
            </div>
            <div className="grid gap-2">
              <Label htmlFor="candidate-remark">Remark</Label>
              <Textarea
                id="candidate-remark"
                className="min-h-24"
                placeholder="Any other details you want to give"
                value={fields.remark}
                onChange={(event) => setFields((current) => ({ ...current, remark: event.target.value }))}
              />
            </div>
            <div className="flex justify-end gap-2">
              <Button type="button" variant="outline" onClick={() => navigate("/candidate")}>
                Cancel
              </Button>
              <Button type="submit" disabled={action.busy}>
                {action.busy ? <WorkingIcon /> : <SaveIcon />}
                Save
              </Button>
            </div>
          </form>
        </CardContent>
      </Card>
    </PageShell>
  );
}
