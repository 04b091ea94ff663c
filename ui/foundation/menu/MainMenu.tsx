import { useEffect } from "react";
import { useLocation, useNavigate } from "react-router";
import { DownloadIcon, SettingsIcon, ShieldCheckIcon, UserRoundIcon, type LucideIcon } from "lucide-react";
import { Button } from "@/kit/Button";
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from "@/kit/Card";
import { asks_logout } from "@/platform/navigation_state";
import { PRODUCT_TITLE } from "@/platform/product";
import { useSession } from "@/foundation/session";
import { useSettings } from "@/foundation/settings/settings";
import { useUpdateInstall } from "@/foundation/update/use_update_install";
import { is_update_pending, useUpdate } from "@/foundation/update/update_state";

const DEFAULT_SUBTITLE = "Typing test and practice";

interface MenuTile {
  title: string;
  text: string;
  Icon: LucideIcon;
  badge: string;
  onPress: () => void;
}

const BADGE_BLUE = "bg-blue-100 text-blue-700";
const BADGE_EMERALD = "bg-emerald-100 text-emerald-700";
const BADGE_SLATE = "bg-slate-100 text-slate-700";

function MenuTileButton({ title, text, Icon, badge, onPress }: MenuTile) {
  return (
    <Button
      type="button"
      variant="outline"
      onClick={onPress}
      className="h-auto items-start justify-start gap-4 rounded-xl bg-card p-4 text-left whitespace-normal shadow-sm transition-shadow hover:bg-card hover:shadow-md"
    >
      <span className={`flex size-12 shrink-0 items-center justify-center rounded-full ${badge}`}>
        <Icon className="size-6" aria-hidden />
      </span>
      <span className="flex min-w-0 flex-col gap-1">
        <span className="text-lg font-semibold">{title}</span>
        <span className="text-sm font-normal text-muted-foreground">{text}</span>
      </span>
    </Button>
  );
}

function UpdateStrip({
  newVersion,
  currentVersion,
  onUpdate,
}: {
  newVersion: string | null;
  currentVersion: string | null;
  onUpdate: () => void;
}) {
  const installed = currentVersion ? ` (you have ${currentVersion})` : "";
  return (
    <div className="flex items-center justify-between gap-3 rounded-lg border border-blue-200 bg-blue-50 px-4 py-2 text-sm text-blue-800">
      <span>
        Update available: version {newVersion}
        {installed}.
      </span>
      <Button type="button" variant="link" size="sm" className="text-blue-800 underline" onClick={onUpdate}>
        Update now
      </Button>
    </div>
  );
}

/** The home screen; arriving here with the logout request ends the session. */
export function MainMenu() {
  const { settings } = useSettings();
  const update = useUpdate();
  const { logout } = useSession();
  const location = useLocation();
  const navigate = useNavigate();
  const update_install = useUpdateInstall(true);

  const logout_requested = asks_logout(location);
  useEffect(() => {
    if (logout_requested) logout();
  }, [logout_requested, location.key, logout]);

  const update_pending = is_update_pending(update.status);

  const tiles: MenuTile[] = [
    {
      title: "Admin",
      text: "Question papers, tests, candidates and reports",
      Icon: ShieldCheckIcon,
      badge: BADGE_BLUE,
      onPress: () => navigate("/admin/login"),
    },
    {
      title: "Candidate",
      text: "Log in with roll number and password to practise or take the test",
      Icon: UserRoundIcon,
      badge: BADGE_EMERALD,
      onPress: () => navigate("/candidate/login"),
    },
    {
      title: "Settings",
      text: "User manual, preferences, backup and reset",
      Icon: SettingsIcon,
      badge: BADGE_SLATE,
      onPress: () => navigate("/settings"),
    },
  ];
  if (update_pending) {
    tiles.push({
      title: "Update",
      text: `Version ${update.newVersion} is available. Click to download and install.`,
      Icon: DownloadIcon,
      badge: BADGE_BLUE,
      onPress: update_install.start,
    });
  }

  return (
    <div className="flex min-h-screen items-center justify-center bg-page-gradient p-6">
      <Card className="w-full max-w-2xl shadow-lg">
        <CardHeader className="justify-items-center gap-2 text-center">
          <img src="/kesto-mark.png" alt="" className="size-20" />
          <CardTitle role="heading" aria-level={1} className="text-3xl font-bold tracking-tight">
            {PRODUCT_TITLE}
          </CardTitle>
          <CardDescription className="text-base">{settings.organization_name || DEFAULT_SUBTITLE}</CardDescription>
        </CardHeader>
        <CardContent className="flex flex-col gap-4">
          {update_pending && (
            <UpdateStrip
              newVersion={update.newVersion}
              currentVersion={update.currentVersion}
              onUpdate={update_install.start}
            />
          )}
          <div className="grid gap-3 sm:grid-cols-2">
            {tiles.map((tile) => (
              <MenuTileButton key={tile.title} {...tile} />
            ))}
          </div>
        </CardContent>
      </Card>
      {update_install.dialogs}
    </div>
  );
}
