/** The floating button in the corner that opens the support page. */
import { supportUrl } from '../../platform/buildConstants';
import { CupIcon } from './CupIcon';
import { openSupportPage } from './supportPage';

export function SupportButton() {
  return (
    <button
      type="button"
      className="support-fab"
      title={`Paceloom is free. If it helps your training, you can support it (opens ${supportUrl}). Hide this button in Settings.`}
      onClick={() => openSupportPage()}
    >
      <CupIcon />
      <span className="support-fab-label">Support Paceloom</span>
    </button>
  );
}
