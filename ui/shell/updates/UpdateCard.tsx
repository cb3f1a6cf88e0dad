/**
 * The Settings card for updates: the running version and where updates come from, the check at start,
 * a check on request, and installing a found update with its progress and notes.
 */
import { useMemo, useRef, useState } from 'react';
import type { Settings } from '../../engine/types';
import { releaseHost } from '../../platform/buildConstants';
import { useFocusHandOff } from '../../platform/hooks/useFocusHandOff';
import { errorText } from '../../platform/ipc';
import type { Update } from '../../platform/services';
import { updateNotes } from './changelog';
import { ReleaseNotes } from './ReleaseNotes';
import { SettingsLoading } from '../settingsShared/SettingsLoading';
import { useSettingWrite } from '../settingsShared/useSettingWrite';
import {
  checkFailedText,
  checkForUpdate,
  downloadingText,
  installUpdate,
  updateCheckOnStart,
  useAppVersion,
} from './updateService';

export interface UpdateCardProps {
  /** Null until the stored settings have arrived. */
  settings: Settings | null;
  onSaved: () => void;
}

const releaseDomain = new URL(releaseHost).hostname;

export function UpdateCard({ settings, onSaved }: UpdateCardProps) {
  const version = useAppVersion();
  const [update, setUpdate] = useState<Update | null>(null);
  const [status, setStatus] = useState('');
  // Not null while a download runs: the percentage, or null while the size is unknown.
  const [progress, setProgress] = useState<{ percent: number | null } | null>(null);
  const notes = useMemo(() => (update ? updateNotes(update, version) : []), [update, version]);

  const checkOnStart = useSettingWrite(onSaved, settings);
  // Install takes its own button away and disables Check now while it downloads: the focus waits for the
  // button to come back after a failure (a success restarts the program), else for Check now.
  const checkButton = useRef<HTMLButtonElement>(null);
  const installButton = useRef<HTMLButtonElement>(null);
  const handOffFocus = useFocusHandOff();

  const check = async () => {
    setStatus('Checking…');
    try {
      const found = await checkForUpdate();
      setUpdate(found);
      setStatus(found ? `Paceloom ${found.version} is available.` : 'Paceloom is up to date.');
    } catch (error) {
      // The hosts could not confirm the earlier offer just now; the shell has withdrawn it as well.
      setUpdate(null);
      setStatus(checkFailedText(errorText(error)));
    }
  };

  const install = async (found: Update) => {
    handOffFocus(() => installButton.current ?? checkButton.current);
    setProgress({ percent: null });
    try {
      await installUpdate(found, (percent) => setProgress({ percent }));
    } catch (error) {
      setStatus(errorText(error));
      setProgress(null);
    }
  };

  return (
    <section className="card form update-card" aria-label="Updates">
      <div>
        <h2 className="chart-title">Updates</h2>
        <p className="chart-subtitle">
          Version {version || '…'}. Updates come from {releaseDomain} and are signed: Paceloom only installs a
          package carrying its signature. Checking reads one small file and sends nothing about you.
        </p>
      </div>
      {checkOnStart.shown ? (
        <label className="check">
          <input
            type="checkbox"
            checked={updateCheckOnStart(checkOnStart.shown)}
            onChange={(event) => void checkOnStart.write('update_check_on_start', event.target.checked ? '1' : '0')}
          />
          Check for updates when Paceloom starts
        </label>
      ) : (
        <SettingsLoading />
      )}
      <div className="row">
        <button type="button" ref={checkButton} disabled={progress !== null} onClick={() => void check()}>
          Check now
        </button>
        {update && progress === null && (
          <button type="button" ref={installButton} className="primary" onClick={() => void install(update)}>
            Install {update.version} and restart
          </button>
        )}
      </div>
      <p className="muted small" role="status">
        {progress !== null ? downloadingText(progress.percent) : checkOnStart.error || status}
      </p>
      {update && notes.length > 0 && (
        <div>
          <p>What's new since {version}:</p>
          <ReleaseNotes entries={notes} />
        </div>
      )}
    </section>
  );
}
