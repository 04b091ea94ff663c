export { Button, type ButtonProps, type ButtonSize, type ButtonVariant } from "./Button";
export { button_variants } from "./button_variants";
export { Input } from "./Input";
export { Textarea } from "./Textarea";
export { Label } from "./Label";
export { Card, CardHeader, CardTitle, CardDescription, CardContent } from "./Card";
export {
  Dialog,
  DialogPortal,
  DialogOverlay,
  DialogContent,
  DialogHeader,
  DialogFooter,
  DialogTitle,
  DialogDescription,
} from "./Dialog";
export {
  Select,
  SelectValue,
  SelectTrigger,
  SelectContent,
  SelectItem,
  SelectScrollUpButton,
  SelectScrollDownButton,
} from "./Select";
export {
  AlertDialog,
  AlertDialogPortal,
  AlertDialogOverlay,
  AlertDialogContent,
  AlertDialogHeader,
  AlertDialogFooter,
  AlertDialogTitle,
  AlertDialogDescription,
  AlertDialogAction,
  AlertDialogCancel,
} from "./AlertDialog";
export { Table, TableHeader, TableBody, TableRow, TableHead, TableCell } from "./Table";
