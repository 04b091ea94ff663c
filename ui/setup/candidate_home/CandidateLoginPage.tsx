import { useState, type FormEvent } from "react";
import { useNavigate } from "react-router";
import { UserIcon } from "lucide-react";
import type { CandidateExamRow } from "@/foundation/candidate_exam_row";
import { useSession } from "@/foundation/session";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { Input } from "@/kit/Input";
import { Label } from "@/kit/Label";
import { PageShell } from "@/kit/PageShell";
import { useScreenAction } from "@/kit/use_screen_action";
import { find_candidate_logins } from "@/setup/candidates/candidate_records";
import { normalize_roll_number, validate_roll_number } from "@/setup/candidates/roll_numbers";
import { RollNumberInput } from "@/setup/candidates/RollNumberInput";
import { TestChoiceList } from "./TestChoiceList";

export const WRONG_CANDIDATE_LOGIN_MESSAGE = "Wrong roll number or password. Ask the invigilator if you need help.";

/** A candidate signs in with roll number and password; one roll number in several tests asks which test. */
export function CandidateLoginPage() {
  const { loginCandidate } = useSession();
  const navigate = useNavigate();
  const [roll, setRoll] = useState("");
  const [password, setPassword] = useState("");
  const [choices, setChoices] = useState<CandidateExamRow[]>([]);
  const action = useScreenAction();
  const { busy, setError, clearMessages } = action;

  function logIn(row: CandidateExamRow) {
    loginCandidate(row);
    navigate("/candidate", { replace: true });
  }

  async function submit(event: FormEvent) {
    event.preventDefault();
    if (busy || roll === "" || password === "") return;
    clearMessages();
    setChoices([]);
    const normalised = normalize_roll_number(roll);
    const message = validate_roll_number(normalised);
    if (message) {
      setError(message);
      return;
    }
    await action.run(
      "login",
      async () => {
        // The password is compared exactly as typed.
        const rows = await find_candidate_logins(normalised, password);
        if (rows.length === 0) setError(WRONG_CANDIDATE_LOGIN_MESSAGE);
        else if (rows.length === 1) logIn(rows[0]);
        else setChoices(rows);
      },
      { failureLead: "Could not log in: " },
    );
  }

  return (
    <PageShell title="Candidate login" backTo="/" backLabel="Home" width="28rem">
      <Card>
        <CardHeader>
          <CardTitle className="flex items-center gap-2">
            <UserIcon className="size-5" aria-hidden />
            Sign in
          </CardTitle>
          <CardDescription>Use the roll number and password given by the exam centre.</CardDescription>
        </CardHeader>
        <CardContent className="grid gap-6">
          <form onSubmit={submit} className="grid gap-4">
            {action.banners}
            <div className="grid gap-2">
              <Label htmlFor="candidate-roll">Roll No.</Label>
              <RollNumberInput id="candidate-roll" autoFocus value={roll} onValueChange={setRoll} />
            </div>
            <div className="grid gap-2">
              <Label htmlFor="candidate-password">Password</Label>
              <Input
                id="candidate-password"
                type="password"
                inputMode="numeric"
                autoComplete="off"
                placeholder="4 digits"
                value={password}
                onChange={(event) => setPassword(event.target.value)}
              />
            </div>
            <Button type="submit" className="w-full" disabled={busy || roll === "" || password === ""}>
              Log in
            </Button>
          </form>
          {choices.length > 1 && <TestChoiceList rows={choices} disabled={busy} onChoose={logIn} />}
        </CardContent>
      </Card>
    </PageShell>
  );
}
