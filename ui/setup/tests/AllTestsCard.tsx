import { AlertBanner } from "@/kit/AlertBanner";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardHeader, CardTitle } from "@/kit/Card";
import { Table, TableBody, TableCell, TableHead, TableHeader, TableRow } from "@/kit/Table";
import { VirtualTable } from "@/kit/VirtualTable";
import type { TestListRow } from "./test_records";

export interface AllTestsCardProps {
  tests: readonly TestListRow[];
  message: string | null;
  onDismissMessage: () => void;
  onEdit: (test: TestListRow) => void;
  onDelete: (test: TestListRow) => void;
}

const COLUMNS = ["ID", "Test Name", "Date", "Duration (min)", "Time Display", "Batches", "Invigilators"];

const header = (
  <TableRow>
    {COLUMNS.map((column) => (
      <TableHead key={column}>{column}</TableHead>
    ))}
    <TableHead className="text-right">Actions</TableHead>
  </TableRow>
);

/** Every test, newest first, with its edit and delete buttons. */
export function AllTestsCard({ tests, message, onDismissMessage, onEdit, onDelete }: AllTestsCardProps) {
  return (
    <Card>
      <CardHeader>
        <CardTitle>All Tests</CardTitle>
      </CardHeader>
      <CardContent className="grid gap-4">
        <AlertBanner message={message} onDismiss={onDismissMessage} />
        {tests.length === 0 ? (
          <Table>
            <TableHeader>{header}</TableHeader>
            <TableBody>
              <TableRow>
                <TableCell colSpan={COLUMNS.length + 1} className="py-6 text-center text-muted-foreground">
                  No tests created yet.
                </TableCell>
              </TableRow>
            </TableBody>
          </Table>
        ) : (
          <VirtualTable
            rows={tests}
            header={header}
            rowHeight={45}
            renderRow={(test) => (
              <TableRow key={test.id}>
                <TableCell>{test.id}</TableCell>
                <TableCell className="max-w-96 truncate" title={test.test_name}>
                  {test.test_name}
                </TableCell>
                <TableCell>{test.test_date}</TableCell>
                <TableCell>{test.duration_minutes}</TableCell>
                <TableCell>{test.time_display_mode === "mmss" ? "MM:SS" : "Percentage"}</TableCell>
                <TableCell>{test.batch_count}</TableCell>
                <TableCell>{test.invigilator_count}</TableCell>
                <TableCell className="text-right">
                  <div className="inline-flex gap-2">
                    <Button type="button" variant="outline" size="sm" onClick={() => onEdit(test)}>
                      Edit
                    </Button>
                    <Button type="button" variant="destructive" size="sm" onClick={() => onDelete(test)}>
                      Delete
                    </Button>
                  </div>
                </TableCell>
              </TableRow>
            )}
          />
        )}
      </CardContent>
    </Card>
  );
}
