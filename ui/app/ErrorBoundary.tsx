import { Component, type ErrorInfo, type ReactNode } from "react";
import { TriangleAlertIcon } from "lucide-react";
import { CenteredScreen } from "@/kit/CenteredScreen";
import { error_text } from "@/platform/error_text";
import { Button } from "@/kit/Button";

interface ErrorBoundaryState {
  failure: unknown;
  failed: boolean;
}

// React catches drawing failures only in class components.
export class ErrorBoundary extends Component<{ children?: ReactNode }, ErrorBoundaryState> {
  state: ErrorBoundaryState = { failure: null, failed: false };

  static getDerivedStateFromError(failure: unknown): ErrorBoundaryState {
    return { failure, failed: true };
  }

  componentDidCatch(failure: unknown, info: ErrorInfo) {
    console.error("Unhandled UI error:", failure, info.componentStack);
  }

  private back_to_main_menu = () => {
    this.setState({ failure: null, failed: false });
    // A full reload: start-up runs again and every in-memory state, the session included, is dropped.
    window.location.assign("/");
  };

  render() {
    if (!this.state.failed) return this.props.children;
    return (
      <CenteredScreen>
        <TriangleAlertIcon className="size-10 text-amber-500" aria-hidden />
        <h1 className="text-xl font-semibold">Something went wrong</h1>
        <p className="w-full text-sm break-words">{error_text(this.state.failure)}</p>
        <p className="text-xs text-muted-foreground">
          Your saved data is safe. Go back to the main menu and try again.
        </p>
        <Button type="button" onClick={this.back_to_main_menu}>
          Back to Main Menu
        </Button>
      </CenteredScreen>
    );
  }
}
