/** The page's views: the sidebar lists all but the first-run setup, in this order. */
export type ViewId = 'standing' | 'macro' | 'season' | 'week' | 'methods' | 'settings' | 'setup';

export const views: readonly { id: Exclude<ViewId, 'setup'>; label: string }[] = [
  { id: 'standing', label: 'Where I stand' },
  { id: 'macro', label: 'Macro plan' },
  { id: 'season', label: 'Season' },
  { id: 'week', label: 'Week' },
  { id: 'methods', label: 'Methods' },
  { id: 'settings', label: 'Settings' },
];

export function viewHeading(view: ViewId): string {
  return views.find((entry) => entry.id === view)?.label ?? 'Setup';
}
