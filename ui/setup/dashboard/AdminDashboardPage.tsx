import { useEffect, useState } from "react";
import { useNavigate } from "react-router";
import {
  ChartColumnIcon,
  ClipboardListIcon,
  FileTextIcon,
  KeyRoundIcon,
  NetworkIcon,
  UsersIcon,
  type LucideIcon,
} from "lucide-react";
import { Button } from "@/kit/Button";
import { PageShell } from "@/kit/PageShell";
import { useScreenAction } from "@/kit/use_screen_action";
import { CentreFolderNotice } from "@/setup/centre/CentreFolderNotice";
import { DashboardModuleButton } from "./DashboardModuleButton";
import { NowCard } from "./NowCard";
import { check_setup_status, NOTHING_SET_UP, setup_complete, type SetupStatus } from "./setup_status";

interface DashboardModule {
  title: string;
  description: string;
  Icon: LucideIcon;
  path: string;
  mark?: keyof SetupStatus;
}

const MODULES: readonly DashboardModule[] = [
  {
    title: "Question Paper",
    description: "Load English & Hindi question papers",
    Icon: FileTextIcon,
    path: "/question-paper",
    mark: "papers",
  },
  {
    title: "Typing Test Details",
    description: "Configure test, batches & invigilators",
    Icon: ClipboardListIcon,
    path: "/test-details",
    mark: "tests",
  },
  {
    title: "Candidate Details",
    description: "Add candidates, set their passwords and assign batches",
    Icon: UsersIcon,
    path: "/candidate-details",
    mark: "candidates",
  },
  {
    title: "Reports",
    description: "Exam results, answer sheets and practice history",
    Icon: ChartColumnIcon,
    path: "/reports",
  },
  {
    title: "Centre",
    description: "Seat name, centre and results packs, the centre folder and the seats",
    Icon: NetworkIcon,
    path: "/centre",
  },
];

/** The admin's home: the set-up modules with their done marks, and the reports. */
export function AdminDashboardPage() {
  const navigate = useNavigate();
  const [status, setStatus] = useState<SetupStatus>(NOTHING_SET_UP);
  const [checked, setChecked] = useState(false);
  const check = useScreenAction({ dismissible: false });
  const centre_action = useScreenAction();
  const { run } = check;

  // Once per opening: coming back from a set-up screen mounts the page again and so checks again.
  useEffect(() => {
    void run(
      "check",
      async () => {
        try {
          setStatus(await check_setup_status());
        } finally {
          setChecked(true);
        }
      },
      { failureLead: "Could not check setup status: " },
    );
  }, [run]);

  return (
    <PageShell
      title="Admin"
      subtitle="Set up the exam here. Candidates then log in from the home screen to practise or take the test."
      showLogout
      width="48rem"
      actions={
        <Button type="button" variant="outline" onClick={() => navigate("/admin/change-password")}>
          <KeyRoundIcon />
          Change password
        </Button>
      }
    >
      {check.banners}
      {centre_action.banners}
      <CentreFolderNotice action={centre_action} />
      <div className="flex flex-col gap-3">
        {MODULES.map((module) => (
          <DashboardModuleButton
            key={module.path}
            title={module.title}
            description={module.description}
            Icon={module.Icon}
            done={module.mark && status[module.mark]}
            disabled={!checked}
            onOpen={() => navigate(module.path)}
          />
        ))}
      </div>
      {checked && (
        <p className="text-center text-sm text-muted-foreground">
          {setup_complete(status)
            ? "Setup is complete. Candidates can now log in with their roll number and password."
            : "Complete the three setup modules before candidates take the test."}
        </p>
      )}
      <NowCard />
    </PageShell>
  );
}
