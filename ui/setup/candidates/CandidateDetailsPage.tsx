import { useCallback, useEffect, useRef, useState } from "react";
import { useNavigate } from "react-router";
import { UploadIcon, UsersIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardHeader, CardTitle } from "@/kit/Card";
import { ConfirmDialog } from "@/kit/ConfirmDialog";
import { PageShell } from "@/kit/PageShell";
import { usePagedRows } from "@/kit/use_paged_rows";
import { useScreenAction } from "@/kit/use_screen_action";
import { error_text } from "@/platform/error_text";
import {
  add_candidate,
  delete_candidate,
  list_batches_with_tests,
  list_candidates_page,
  list_tests_brief,
  set_candidate_exam_status,
  update_candidate,
  type BatchWithTestRow,
  type CandidateListRow,
  type TestBriefRow,
} from "./candidate_records";
import {
  batch_after_test_change,
  candidate_form_from_row,
  candidate_input_from_form,
  check_candidate_form,
  EMPTY_CANDIDATE_FORM,
  type CandidateForm,
} from "./candidate_form";
import { CandidateFormCard } from "./CandidateFormCard";
import { ReopenExamDialog, type ReopenRequest } from "./ReopenExamDialog";
import { COMPLETED_STATUS, reopen_candidate_exam } from "./reopen_exam";
import { CandidateTable } from "./CandidateTable";

interface EditTarget {
  candidate_id: number;
  exam_id: number | null;
}

interface Lists {
  tests: TestBriefRow[];
  batches: BatchWithTestRow[];
}

const NO_LISTS: Lists = { tests: [], batches: [] };

/**
 * The screen's lists, read together: the tests, the batches and the candidates in view (the candidate list is read
 * a window at a time, however long it is). The answer shows them all at once.
 */
async function read_lists(read_candidates: () => Promise<() => void>): Promise<() => Lists> {
  const [tests, batches, show_candidates] = await Promise.all([
    list_tests_brief(),
    list_batches_with_tests(),
    read_candidates(),
  ]);
  return () => {
    show_candidates();
    return { tests, batches };
  };
}

/** The admin registers, edits and deletes candidates and sets their test status by hand. */
export function CandidateDetailsPage() {
  const navigate = useNavigate();
  const [lists, setLists] = useState<Lists>(NO_LISTS);
  // Until the first read answers, the screen cannot say there are no tests or no candidates.
  const [loaded, setLoaded] = useState(false);
  const [form, setForm] = useState<CandidateForm>(EMPTY_CANDIDATE_FORM);
  const [editTarget, setEditTarget] = useState<EditTarget | null>(null);
  const [deleteTarget, setDeleteTarget] = useState<CandidateListRow | null>(null);
  const [deleteOpen, setDeleteOpen] = useState(false);
  const [reopenRequest, setReopenRequest] = useState<ReopenRequest | null>(null);
  const save = useScreenAction();
  // The list's red box; deletions and status changes have no busy flag, so only its messages are used.
  const list = useScreenAction();
  const { setError: setListError, clearMessages: clearListMessage } = list;
  const { setError: setFormError, clearMessages: clearFormMessage } = save;
  const formTop = useRef<HTMLDivElement>(null);
  // Only the newest load may replace the lists, whichever finishes last.
  const loads = useRef(0);
  const windowFailed = useCallback(
    (failure: unknown) => {
      console.error("Failed to load candidates:", failure);
      setListError(`Could not load candidates: ${error_text(failure)}`);
    },
    [setListError],
  );
  const candidates = usePagedRows(list_candidates_page, windowFailed);
  const { read: readCandidates } = candidates;

  // The first read starts while the screen is first drawn rather than after, so the host works meanwhile.
  const [firstRead] = useState(() => read_lists(readCandidates));

  const reload = useCallback(
    async (reading?: Promise<() => Lists>) => {
      const load = ++loads.current;
      try {
        const show = await (reading ?? read_lists(readCandidates));
        if (load === loads.current) setLists(show());
      } catch (failure) {
        console.error("Failed to load candidates:", failure);
        if (load === loads.current) setListError(`Could not load candidates: ${error_text(failure)}`);
      }
      if (load === loads.current) setLoaded(true);
    },
    [setListError, readCandidates],
  );

  useEffect(() => {
    void reload(firstRead);
    // Leaving the screen drops any load still under way.
    return () => void (loads.current += 1);
  }, [reload, firstRead]);

  const clearForm = useCallback(() => {
    setForm(EMPTY_CANDIDATE_FORM);
    setEditTarget(null);
    clearFormMessage();
  }, [clearFormMessage]);

  function change(update: Partial<CandidateForm>) {
    setForm((current) => ({ ...current, ...update }));
  }

  function changeTest(test_id: string) {
    setForm((current) => ({
      ...current,
      test_id,
      batch_id: batch_after_test_change(lists.batches, test_id, current.batch_id),
    }));
  }

  function submit() {
    clearFormMessage();
    const message = check_candidate_form(form, editTarget !== null);
    if (message) {
      setFormError(message);
      return;
    }
    const input = candidate_input_from_form(form);
    void save.run("save", async () => {
      try {
        if (editTarget) await update_candidate(editTarget.candidate_id, editTarget.exam_id, input);
        else await add_candidate(input);
      } catch (failure) {
        console.error("Failed to save candidate:", failure);
        throw failure;
      }
      clearForm();
      await reload();
    });
  }

  const edit = useCallback(
    (row: CandidateListRow) => {
      clearFormMessage();
      setEditTarget({ candidate_id: row.id, exam_id: row.exam_id });
      setForm(candidate_form_from_row(row));
      // The row may be far down the list; the form it fills is at the top.
      formTop.current?.scrollIntoView?.({ behavior: "smooth", block: "start" });
    },
    [clearFormMessage],
  );

  const askDelete = useCallback((row: CandidateListRow) => {
    setDeleteTarget(row);
    setDeleteOpen(true);
  }, []);

  async function confirmDelete() {
    const row = deleteTarget;
    if (!row) return;
    clearListMessage();
    try {
      await delete_candidate(row.id);
      if (editTarget?.candidate_id === row.id) clearForm();
      await reload();
    } catch (failure) {
      console.error("Failed to delete candidate:", failure);
      setListError(`Failed to delete candidate: ${error_text(failure)}`);
    } finally {
      setDeleteOpen(false);
    }
  }

  async function confirmReopen({ row, status }: ReopenRequest) {
    try {
      if (row.exam_id !== null) await reopen_candidate_exam(row.exam_id, status);
      await reload();
    } catch (failure) {
      console.error("Failed to update status:", failure);
      setListError(`Failed to update status: ${error_text(failure)}`);
    } finally {
      setReopenRequest(null);
    }
  }

  const changeStatus = useCallback(
    (row: CandidateListRow, status: string) => {
      const exam_id = row.exam_id;
      if (exam_id === null) return;
      clearListMessage();
      // Re-opening a completed test is a deliberate act: the stored result is set aside once confirmed.
      if (row.status === COMPLETED_STATUS && status !== COMPLETED_STATUS) {
        setReopenRequest({ row, status });
        return;
      }
      void (async () => {
        try {
          await set_candidate_exam_status(exam_id, status);
          await reload();
        } catch (failure) {
          console.error("Failed to update status:", failure);
          setListError(`Failed to update status: ${error_text(failure)}`);
        }
      })();
    },
    [clearListMessage, reload, setListError],
  );

  return (
    <PageShell
      title="Candidate Details"
      backTo="/admin"
      width="90rem"
      backdrop="slate"
      actions={
        <Button type="button" size="lg" onClick={() => navigate("/bulk-candidates")}>
          <UploadIcon />
          Bulk Candidates Upload
        </Button>
      }
    >
      <div ref={formTop} className="scroll-mt-4">
        <CandidateFormCard
          form={form}
          editing={editTarget !== null}
          tests={lists.tests}
          batches={lists.batches}
          loading={!loaded}
          saving={save.busy}
          message={save.banners}
          onChange={change}
          onTestChange={changeTest}
          onSubmit={submit}
          onCancel={clearForm}
        />
      </div>
      <Card>
        <CardHeader>
          <CardTitle className="flex items-center gap-2">
            <UsersIcon className="size-5" aria-hidden />
            All Candidates
          </CardTitle>
        </CardHeader>
        <CardContent className="grid gap-4">
          {list.banners}
          <CandidateTable
            rows={candidates.rows}
            loading={!loaded}
            onRangeChange={candidates.onRangeChange}
            onEdit={edit}
            onDelete={askDelete}
            onStatusChange={changeStatus}
          />
        </CardContent>
      </Card>
      <ReopenExamDialog request={reopenRequest} onCancel={() => setReopenRequest(null)} onConfirm={confirmReopen} />
      <ConfirmDialog
        open={deleteOpen}
        onOpenChange={setDeleteOpen}
        title="Delete this candidate?"
        description={
          deleteTarget
            ? `${deleteTarget.name_english} (Roll No. ${deleteTarget.roll_number}) and any saved exam result will be removed. This cannot be undone.`
            : ""
        }
        confirmLabel="Delete"
        destructive
        onConfirm={confirmDelete}
      />
    </PageShell>
  );
}
