/** The maker's support and privacy pages, opened in the browser; a failure to open them is not reported. */
import { privacyUrl, supportUrl } from '../../platform/buildConstants';
import { type ShellServices, shellServices } from '../../platform/services';

export function openSupportPage(services: ShellServices = shellServices): void {
  services.openUrl(supportUrl).catch(() => undefined);
}

export function openPrivacyPage(services: ShellServices = shellServices): void {
  services.openUrl(privacyUrl).catch(() => undefined);
}
