/** What's new, shown once after the program was updated. */
import type { ChangelogEntry } from './changelog';
import { ReleaseNotes } from './ReleaseNotes';

export interface UpdatedBannerProps {
  version: string;
  entries: readonly ChangelogEntry[];
  onDismiss: () => void;
}

export function UpdatedBanner({ version, entries, onDismiss }: UpdatedBannerProps) {
  return (
    <div className="banner banner-dismissable release-banner" role="status" aria-live="polite">
      <div className="release-banner-text">
        <strong>Paceloom updated to {version}.</strong> What's new:
        <ReleaseNotes entries={entries} />
      </div>
      <button type="button" className="banner-close" aria-label="Dismiss" onClick={onDismiss}>
        ×
      </button>
    </div>
  );
}
