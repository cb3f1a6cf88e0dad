/**
 * The root's two notices at start, each once per page load (a strict-mode remount starts neither again):
 * the update check, whose found update the update banner offers, and what's new since the version last
 * seen, shown once and then remembered as seen. Neither reports a failure.
 */
import { useEffect, useRef, useState } from 'react';
import type { Settings } from '../../engine/types';
import { commands } from '../../platform/commands';
import { type ShellServices, shellServices, type Update } from '../../platform/services';
import { type ChangelogEntry, releaseNotesSince } from './changelog';
import { checkForUpdate, onCheckOutcome, updateCheckOnStart } from './updateService';

export interface ReleaseNotesNotice {
  version: string;
  entries: ChangelogEntry[];
}

export interface StartupNotices {
  update: Update | null;
  dismissUpdate: () => void;
  releaseNotes: ReleaseNotesNotice | null;
  dismissReleaseNotes: () => void;
}

const established = (settings: Settings) => settings.onboarded === '1' || settings.plan_seeded === '1';

async function findUpdate(services: ShellServices): Promise<Update | null> {
  const settings = await commands.getSettings();
  return updateCheckOnStart(settings) ? checkForUpdate(services) : null;
}

async function showReleaseNotes(services: ShellServices, show: (notice: ReleaseNotesNotice) => void): Promise<void> {
  const [version, settings] = await Promise.all([services.appVersion(), commands.getSettings()]);
  const entries = releaseNotesSince(version, settings.last_seen_version, established(settings));
  if (entries.length > 0) show({ version, entries });
  // Written even when nothing was shown, so that a first run or a downgrade counts as seen as well. When
  // the write fails, the same notes simply come again at the next start.
  if (settings.last_seen_version !== version) await commands.setSetting('last_seen_version', version);
}

export function useStartupNotices(services: ShellServices = shellServices): StartupNotices {
  const [update, setUpdate] = useState<Update | null>(null);
  const [releaseNotes, setReleaseNotes] = useState<ReleaseNotesNotice | null>(null);
  const started = useRef(false);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    findUpdate(services).then(setUpdate, () => undefined);
    showReleaseNotes(services, setReleaseNotes).catch(() => undefined);
  }, [services]);
  // A later check (Check now in Settings) replaces what the banner offers, and a failed one withdraws it;
  // a banner put away stays away.
  useEffect(() => onCheckOutcome((found) => setUpdate((shown) => (shown ? found : null))), []);

  return {
    update,
    dismissUpdate: () => setUpdate(null),
    releaseNotes,
    dismissReleaseNotes: () => setReleaseNotes(null),
  };
}
