import { shellServices } from '../platform/services';
import type { SourceLinkTarget } from './sourceLink';

/** Opens a source in the system browser; a refused or failed opening changes nothing on the page. */
export function SourceLinkButton({ link }: { link: SourceLinkTarget }) {
  return (
    <button
      type="button"
      className="link"
      title={link.href}
      onClick={() => {
        shellServices.openUrl(link.href).catch(() => {});
      }}
    >
      {link.text} ↗
    </button>
  );
}
