/** The Settings card for optional support: the floating button on or off, and the support page. */
import type { Settings } from '../../engine/types';
import { supportUrl } from '../../platform/buildConstants';
import { FieldMessage } from '../../platform/widgets/FieldMessage';
import { supportButtonOn } from './feedbackMessage';
import { openSupportPage } from './supportPage';
import { SettingsLoading } from '../settingsShared/SettingsLoading';
import { useSettingWrite } from '../settingsShared/useSettingWrite';

export interface SupportCardProps {
  /** Null until the stored settings have arrived. */
  settings: Settings | null;
  onSaved: () => void;
}

export function SupportCard({ settings, onSaved }: SupportCardProps) {
  // The pressed value shows at once; a refused write lets go of it and says so under the box.
  const { write, error, shown } = useSettingWrite(onSaved, settings);
  return (
    <section className="card form" aria-label="Support Paceloom">
      <div>
        <h2 className="chart-title">Support Paceloom</h2>
        <p className="chart-subtitle">
          Paceloom is free, with no ads, no account and no tracking, and it stays that way. If it helps your
          training, you can support its development with a one-off contribution; everything works the same
          either way.
        </p>
      </div>
      {shown ? (
        <>
          <label className="check">
            <input
              type="checkbox"
              checked={supportButtonOn(shown)}
              aria-describedby={error ? 'support-button-message' : undefined}
              onChange={(event) => void write('support_button', event.target.checked ? '1' : '0')}
            />
            Show the Support button in the corner
          </label>
          <FieldMessage id="support-button-message" text={error ? `Not saved: ${error}` : undefined} />
        </>
      ) : (
        <SettingsLoading />
      )}
      <div className="row">
        <button type="button" onClick={() => openSupportPage()}>
          Support Paceloom…
        </button>
        <span className="muted small">Opens {supportUrl} in your browser.</span>
      </div>
    </section>
  );
}
