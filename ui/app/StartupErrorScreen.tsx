import { CircleAlertIcon } from "lucide-react";
import { CenteredScreen } from "@/kit/CenteredScreen";
import { Button } from "@/kit/Button";

export interface StartupErrorScreenProps {
  message: string;
  onRetry: () => void;
}

export function StartupErrorScreen({ message, onRetry }: StartupErrorScreenProps) {
  return (
    <CenteredScreen>
      <CircleAlertIcon className="size-10 text-red-600" aria-hidden />
      <h1 className="text-xl font-semibold">Could not open the database</h1>
      <p className="w-full text-sm break-words text-muted-foreground">{message}</p>
      <Button type="button" onClick={onRetry}>
        Try again
      </Button>
    </CenteredScreen>
  );
}
